// The zip container of a package: its directory, every entry's name, size and data.
#include <memory>

#include "tests/fuzz/fuzz_input.h"
#include "workbook/opc/zip_reader.h"

using namespace trevallo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Refusable([&] {
    workbook::ZipReader zip(std::make_shared<const std::string>(fuzz::Bytes(data, size)),
                            fuzz::kInputPath);
    std::string buffer;
    for (const std::string &name : zip.names()) {
      if (!zip.Has(name)) continue; // a name libzip cannot look up again
      fuzz::Refusable([&] { zip.ReadInto(name, buffer); });
    }
  });
  return 0;
}
