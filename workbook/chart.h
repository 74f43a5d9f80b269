// The embedded engine's public face, the door to a result's charts: the chart model (plain data:
// chart groups and series, axes, titles, legend, the look of areas, lines, markers and texts) and
// a chart's settings as Excel's object model reports them.
//
//   const chart::ChartModel &ResultWorkbook::ChartModelOf(chart_sheet)   the chart as written
//   ChartState ResultWorkbook::Chart(chart_sheet)                        Excel's view of it
//
// Contract: the model's own (workbook/chart/chart_model.h): what a chart file states, in its own
// terms; std::nullopt is "not stated", the application's default applies; references are
// formulas as written ("'EX1'!$B$2:$B$9"), resolved against the result's cells by the reader.
#pragma once

#include "workbook/chart/chart_model.h"
#include "workbook/embedded/chart_state.h"
