// The geometry of a chart's plot, without a toolkit: where a value lies along an axis (linear,
// logarithmic, reversed), the curve of a smoothed line, the columns of a cluster, the stacks of
// stacked series, which category ticks and labels are shown, and lines snapped to the pixels.
// Every painter draws from these, so two painters place the same things in the same places.
#pragma once

#include <optional>
#include <vector>

#include "axis_ticks.h"
#include "chart_drawing.h"

namespace trevallo::render {

struct Point {
  double x = 0, y = 0;
  bool operator==(const Point &) const = default;
};

// How far along the axis `value` lies, 0 at the start (left or bottom) and 1 at the end; nullopt
// for a value a logarithmic axis cannot show (zero, negative).
std::optional<double> ScaleFraction(const AxisScale &scale, double value);

// A cubic Bézier piece of a smoothed line.
struct CubicPiece {
  Point control1, control2, to;
};
// The pieces from points.front() through every point: a Catmull-Rom spline (the tangent at a
// point parallel to the chord of its neighbours, the ends' tangents to their one neighbour), as
// the spreadsheet programs draw c:smooth. Fewer than three points give straight pieces.
std::vector<CubicPiece> SmoothPieces(const std::vector<Point> &points);

// Where a column of a cluster lies across its category, in category units: the category at
// `category` spans category ± 0.5; `slot` of `count` columns side by side, overlapping by
// `overlap` % of a column's width, with `gap_width` % of one between clusters.
struct Span {
  double from = 0, to = 0;
};
Span ColumnSpan(double category, int slot, int count, int gap_width, int overlap);

// The base and top of each point of series stacked on one another, in value units: `values[s][i]`
// is the i-th point of the s-th series (nullopt for a blank, stacked as zero). Positive values
// stack up from zero and negative ones down; a percent stack divides by the sum of the sizes of
// each category's values (the fraction of 1).
std::vector<std::vector<std::optional<Span>>>
StackSpans(const std::vector<std::vector<std::optional<double>>> &values, bool percent);

// Whether the category tick of index `index` (from 0) gets a label or a mark, every `skip`-th.
bool EveryNth(std::size_t index, int skip);

// A coordinate of a horizontal or vertical line of `width` device pixels snapped to the pixel
// grid: on a pixel's middle for an odd width, on a pixel's edge for an even one, so a one-pixel
// line covers one pixel row rather than two half-tinted ones.
double SnapToPixels(double device, double width_pixels);
// A line width in device pixels, whole from one pixel up, so snapped lines come out sharp.
double WholePixels(double width_pixels);

// The label skip that keeps labels of `widest` apart when their ticks lie `spacing` apart
// (both in the same units), with a gap of `gap`: 1 when they fit.
int FittingSkip(double widest, double spacing, double gap);

} // namespace trevallo::render

namespace trevallo::render {

// Each point's extent in value units, series by series as the chart lists them: a stacked
// series from the top of those below it to its own top, any other from zero to its value (a line
// lies at the top). nullopt for a point without a value (a gap) when it is not stacked.
using SeriesSpans = std::vector<std::vector<std::optional<Span>>>;
SeriesSpans SpansOf(const ChartDrawing &chart);

} // namespace trevallo::render
