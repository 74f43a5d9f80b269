// A whole OOXML workbook or template as the package reader reads it: container, content types,
// relationships, workbook part, shared strings, styles, worksheets and chart sheets; and its
// formulas computed where their saved results are not trusted.
#include <memory>

#include "tests/fuzz/fuzz_input.h"
#include "workbook/embedded/chart_state.h"
#include "workbook/formula/recalculation.h"
#include "workbook/xlsx/xlsx_reader.h"

using namespace trevallo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Refusable([&] {
    workbook::Document document = workbook::ReadXlsxBytes(
        std::make_shared<const std::string>(fuzz::Bytes(data, size)), fuzz::kInputPath);
    // As a workbook is opened: the formulas whose results are not trusted computed.
    workbook::ComputeStaleFormulas(document);
    document.WorksheetCount();
    document.ChartCount();
    for (const auto &sheet : document.sheets) {
      if (const workbook::ChartSheet *chart = sheet->chart_sheet())
        workbook::ChartStateOf(chart->chart.Model());
      if (const workbook::Worksheet *cells = sheet->worksheet()) cells->LastRowOf(0, 1);
    }
  });
  return 0;
}
