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
#include "not_drawn_warning.h" // the warning for what PaintChart left out

class QPainter;

namespace trevallo::render {

std::vector<std::string> PaintChart(QPainter &painter, const QRectF &target,
                                    const ChartDrawing &chart);

// The plot area's inner rectangle that PaintChart uses for `target`, in device units: where the
// axes' minimum and maximum lie (for tests and comparisons).
QRectF PlotRectangle(QPainter &painter, const QRectF &target, const ChartDrawing &chart);

} // namespace trevallo::render
