// A whole legacy .xls file: the compound file and the workbook stream in it, its formulas computed
// where their results are to be computed again.
#include "tests/fuzz/fuzz_input.h"
#include "workbook/biff/xls_reader.h"
#include "workbook/formula/recalculation.h"
#include "workbook/open/open_workbook.h"

using namespace trevallo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string bytes = fuzz::Bytes(data, size);
  fuzz::Refusable([&] {
    workbook::Document document = workbook::DocumentFromLegacy(
        workbook::ReadXlsBytes(bytes, fuzz::kInputPath), fuzz::kInputPath);
    workbook::ComputeStaleFormulas(document); // as the file is opened
  });
  return 0;
}
