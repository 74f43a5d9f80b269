// A new DrawingML chart part (c:chartSpace) written from a chart model, in the elements' schema
// order: how the chart of a legacy file becomes the chart part its copies start from.
//
// It writes what a legacy chart fills in of the model (one chart group with its series, two
// axes, titles, legend, fonts, gridlines, tick marks, number formats, chart and plot area);
// it is the legacy path's own writer until the engine's DrawingML writer takes the model over.
#pragma once

#include <string>

#include "workbook/chart/chart_model.h"

namespace trevallo::workbook {

std::string ChartModelXml(const chart::ChartModel &chart);

} // namespace trevallo::workbook
