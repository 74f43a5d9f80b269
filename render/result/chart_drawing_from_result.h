// What to draw for a result workbook's chart sheets, and the readings of the points they show:
// the one place that turns the embedded engine's result into the renderer's input. A window that
// shows a result draws a chart sheet with
//   render::PaintChart(painter, rect, render::ChartDrawingFromResult(result, sheet_name));
#pragma once

#include <string>
#include <vector>

#include "render/characteristic_values.h"
#include "render/chart_drawing.h"
#include "workbook/result_workbook.h"

namespace trevallo::render {

// The chart sheets of the result, in the workbook's order.
std::vector<std::string> ChartSheetNames(const workbook::ResultWorkbook &result);

// The chart of a chart sheet, from its chart model as the run left it (workbook/chart): its
// series' references resolved against the workbook's cells, its axes' settings, and its look
// (the template's, with what the model keeps for drawing only). No chart XML is read here.
// Throws std::out_of_range for a name that is no chart sheet of the result.
ChartDrawing ChartDrawingFromResult(const workbook::ResultWorkbook &result,
                                    const std::string &chart_sheet);

// The point a chart sheet shows (its first series with values) and the readings: the value
// cells with the dates beside them as the data workbook shows them. Empty name and readings for
// a chart without values.
struct PointReadings {
  std::string point; // the worksheet's name
  std::vector<Reading> readings;
};
PointReadings PointReadingsFromResult(const workbook::ResultWorkbook &result,
                                      const std::string &chart_sheet);

} // namespace trevallo::render
