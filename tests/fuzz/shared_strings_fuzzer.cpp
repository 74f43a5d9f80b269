// The shared string table.
#include "tests/fuzz/fuzz_input.h"
#include "workbook/xlsx/shared_strings_reader.h"

using namespace trevallo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Refusable([&] {
    std::string xml = fuzz::Bytes(data, size);
    workbook::ParseSharedStrings(xml, fuzz::kInputPath, "xl/sharedStrings.xml");
  });
  return 0;
}
