// The print-ready report of a result: an A4 landscape PDF with one chart per page in the
// workbook's order, then the table of every point's characteristic values ("测点特征值统计表").
// Needs a QGuiApplication (the offscreen platform does).
#pragma once

#include <string>
#include <vector>

#include "characteristic_values.h"
#include "chart_drawing.h"
#include "staged_files.h" // OutputError, and the temporary file the report is written to

namespace trevallo::render {

struct ReportChart {
  std::string sheet_name;
  ChartDrawing chart;
};

struct ChartNotDrawn {
  std::string sheet_name;
  std::vector<std::string> not_drawn; // see PaintChart
};

// The table's column heads, in order.
const std::vector<std::string> &CharacteristicValueHeads();
// One row of the table as it is printed: "—" for a value a point without readings lacks.
std::vector<std::string> CharacteristicValueRow(const CharacteristicValues &values);

// Writes the report to `path` (a new or temporary file the caller owns; its chart pages drawn on
// all cores) and returns, for each chart with something not drawn, what that is. Throws
// OutputError when the file cannot be written.
std::vector<ChartNotDrawn> WriteChartReport(const std::vector<ReportChart> &charts,
                                            const std::vector<CharacteristicValues> &points,
                                            const std::string &path);

} // namespace trevallo::render
