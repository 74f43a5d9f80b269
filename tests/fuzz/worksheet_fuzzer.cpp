// A worksheet part read as a stream of cells, with a shared-string table and date styles to
// point into.
#include <vector>

#include "tests/fuzz/fuzz_input.h"
#include "workbook/xlsx/worksheet_reader.h"

using namespace trevallo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static const std::vector<workbook::CellText> strings{"a", "", "测点"};
  static const workbook::CellStyles styles{{false, true, false, true}, {}};
  static const std::string part = "xl/worksheets/sheet1.xml";
  const std::string xml = fuzz::Bytes(data, size);
  // Each date system; the results trusted, or every formula's text kept for computing.
  for (const auto &option : {std::pair{workbook::DateSystem::Date1900, false},
                             std::pair{workbook::DateSystem::Date1904, true}}) {
    fuzz::Refusable([&] {
      workbook::ReadWorksheetCells(xml, workbook::WorksheetSource{strings, styles, option.first,
                                                                  fuzz::kInputPath, part,
                                                                  option.second});
    });
  }
  return 0;
}
