#include "chart_geometry.h"

#include <algorithm>
#include <cmath>

namespace trevallo::render {

std::optional<double> ScaleFraction(const AxisScale &scale, double value) {
  double fraction;
  if (scale.log_base) {
    if (!(value > 0) || !(scale.minimum > 0)) return std::nullopt;
    const double low = std::log(scale.minimum), high = std::log(scale.maximum);
    fraction = (std::log(value) - low) / (high - low);
  } else {
    fraction = (value - scale.minimum) / (scale.maximum - scale.minimum);
  }
  return scale.reversed ? 1 - fraction : fraction;
}

std::vector<CubicPiece> SmoothPieces(const std::vector<Point> &points) {
  std::vector<CubicPiece> pieces;
  const std::size_t n = points.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const Point &p1 = points[i], &p2 = points[i + 1];
    // The ends take their own point as the missing neighbour: the curve leaves them along the
    // chord to the next point's tangent.
    const Point &p0 = i > 0 ? points[i - 1] : p1;
    const Point &p3 = i + 2 < n ? points[i + 2] : p2;
    const Point c1{p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6};
    const Point c2{p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6};
    pieces.push_back({c1, c2, p2});
  }
  return pieces;
}

Span ColumnSpan(double category, int slot, int count, int gap_width, int overlap) {
  count = std::max(1, count);
  const double gap = std::clamp(gap_width, 0, 500) / 100.0;
  const double lap = std::clamp(overlap, -100, 100) / 100.0;
  // `count` columns, each (1 - lap) of a width apart, and a gap: the category's width of 1.
  const double width = 1 / (1 + (count - 1) * (1 - lap) + gap);
  const double from = category - 0.5 + width * gap / 2 + slot * width * (1 - lap);
  return {from, from + width};
}

std::vector<std::vector<std::optional<Span>>>
StackSpans(const std::vector<std::vector<std::optional<double>>> &values, bool percent) {
  std::size_t points = 0;
  for (const auto &series : values)
    points = std::max(points, series.size());
  std::vector<std::vector<std::optional<Span>>> spans(values.size());
  for (std::size_t s = 0; s < values.size(); ++s)
    spans[s].resize(values[s].size());
  for (std::size_t i = 0; i < points; ++i) {
    double total = 0;
    for (const auto &series : values)
      if (i < series.size() && series[i]) total += std::fabs(*series[i]);
    const double divisor = percent ? (total > 0 ? total : 1) : 1;
    double up = 0, down = 0;
    for (std::size_t s = 0; s < values.size(); ++s) {
      if (i >= values[s].size()) continue;
      const double value = values[s][i].value_or(0) / divisor;
      double &base = value < 0 ? down : up;
      spans[s][i] = Span{base, base + value};
      base += value;
    }
  }
  return spans;
}

bool EveryNth(std::size_t index, int skip) {
  return skip <= 1 || index % static_cast<std::size_t>(skip) == 0;
}

double WholePixels(double width_pixels) { return std::max(1.0, std::round(width_pixels)); }

double SnapToPixels(double device, double width_pixels) {
  const long whole = std::lround(WholePixels(width_pixels));
  return whole % 2 ? std::floor(device) + 0.5 : std::round(device);
}

int FittingSkip(double widest, double spacing, double gap) {
  if (!(spacing > 0)) return 1;
  const double needed = (widest + gap) / spacing;
  return std::clamp(static_cast<int>(std::ceil(needed - 1e-9)), 1, 10000);
}

} // namespace trevallo::render

namespace trevallo::render {

namespace {

bool IsStacked(const SeriesDrawing &series) {
  return series.stacking == Stacking::Stacked || series.stacking == Stacking::PercentStacked;
}

// Series stack with those of their kind on the same axes and of the same stacking.
bool StackTogether(const SeriesDrawing &a, const SeriesDrawing &b) {
  return a.kind == b.kind && a.secondary == b.secondary && a.stacking == b.stacking;
}

} // namespace

SeriesSpans SpansOf(const ChartDrawing &chart) {
  const std::vector<SeriesDrawing> &all = chart.series;
  SeriesSpans spans(all.size());
  std::vector<bool> done(all.size(), false);
  for (std::size_t s = 0; s < all.size(); ++s) {
    if (done[s]) continue;
    if (!IsStacked(all[s])) {
      for (const PlotPoint &point : all[s].points) {
        if (point.y && std::isfinite(*point.y))
          spans[s].push_back(Span{0, *point.y});
        else
          spans[s].push_back(std::nullopt);
      }
      done[s] = true;
      continue;
    }
    std::vector<std::size_t> members;
    std::vector<std::vector<std::optional<double>>> values;
    for (std::size_t t = s; t < all.size(); ++t) {
      if (done[t] || !StackTogether(all[s], all[t])) continue;
      members.push_back(t);
      done[t] = true;
      std::vector<std::optional<double>> column;
      for (const PlotPoint &point : all[t].points)
        column.push_back(point.y && std::isfinite(*point.y) ? point.y : std::nullopt);
      values.push_back(std::move(column));
    }
    SeriesSpans stacked = StackSpans(values, all[s].stacking == Stacking::PercentStacked);
    for (std::size_t m = 0; m < members.size(); ++m)
      spans[members[m]] = std::move(stacked[m]);
  }
  return spans;
}

} // namespace trevallo::render
