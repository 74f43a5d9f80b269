#include "workbook/open/legacy_chart_sheet.h"

#include "workbook/biff/chart_reader.h"
#include "workbook/model/errors.h"
#include "workbook/opc/content_types.h"
#include "workbook/xlsx/chart_sheet_from_chart.h"

namespace trevallo::workbook {

SheetContent LegacyChartSheet(const std::string &records, const biff::ChartGlobals &globals,
                              const std::string &path) {
  constexpr const char *kPartName = "xl/charts/chart1.xml";
  try {
    BiffChart chart = ReadBiffChart(records, globals, path);
    ChartPart part(std::move(chart.model), kPartName);
    ChartSheet sheet =
        ChartSheetShowing({PackagePart{kPartName, kTypeChart, {}, {}}}, std::move(part));
    sheet.notes = std::move(chart.notes);
    return sheet;
  } catch (const FileFormatError &e) {
    return OpaqueChartSheet{e.what()};
  }
}

} // namespace trevallo::workbook
