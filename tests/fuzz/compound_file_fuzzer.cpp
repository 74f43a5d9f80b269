// The compound-file container of a legacy workbook: header, allocation tables, directory, mini
// stream, and every stream of its root storage.
#include "tests/fuzz/fuzz_input.h"
#include "workbook/biff/compound_file.h"

using namespace trevallo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string bytes = fuzz::Bytes(data, size);
  fuzz::Refusable([&] {
    const workbook::CompoundFile file(bytes, fuzz::kInputPath);
    for (const std::string &name : file.RootStreamNames())
      fuzz::Refusable([&] { file.ReadRootStream(name); });
    fuzz::Refusable([&] { file.ReadRootStream("Workbook"); });
  });
  return 0;
}
