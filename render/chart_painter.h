// Draws one chart into a QPainter: the entry point for every surface (a window, PNG, SVG, PDF).
// The chart fills `target` (in the painter's device units); its sizes in points are converted
// with the device's logical resolution, so the same chart looks the same at any resolution.
//
// What the chart holds and the renderer does not draw is left out and named in the returned
// list, one text per thing, for the caller to show as one warning per chart.
#pragma once

#include <string>
#include <vector>

#include <QRectF>

#include "chart_drawing.h"

class QPainter;

namespace trevallo::render {

std::vector<std::string> PaintChart(QPainter &painter, const QRectF &target,
                                    const ChartDrawing &chart);

// The plot area's inner rectangle that PaintChart uses for `target`, in device units: where the
// axes' minimum and maximum lie (for tests and comparisons).
QRectF PlotRectangle(QPainter &painter, const QRectF &target, const ChartDrawing &chart);

// The one warning a chart gets for what was left out, as the command line prints it and the
// result window shows it under the chart: "警告：图表“SHEET”中未绘制：A、B", the fonts drawn in
// another's place after a "；"; a chart only drawn in other fonts gets a notice,
// "注意：图表“SHEET”所用字体本机没有：字体“宋体”（以“…”代替）"; empty when nothing was left out.
std::string NotDrawnWarning(const std::string &chart_sheet,
                            const std::vector<std::string> &not_drawn);

} // namespace trevallo::render
