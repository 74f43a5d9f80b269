// Where everything of a chart goes, by the Qt painter's rules (render/chart_layout.cpp) with
// GDI+'s measurement: the title takes the top, the legend its side, the axis titles the bottom
// and the left, and the plot area what is left after the tick labels. The scales, ticks and
// geometry are the toolkit-free layout's. Not placed here: a secondary value axis and bars
// lying down (named as not drawn).
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "gdiplus_painting.h"
#include "render/text_wrap.h"

namespace trevallo::render::gdiplus {

namespace {

std::optional<DataRange> RangeOfX(const ChartDrawing &chart, bool positive_only) {
  std::optional<DataRange> range;
  std::vector<double> positions;
  for (const SeriesDrawing &series : chart.series) {
    for (const PlotPoint &point : series.points) {
      if (!point.y || !std::isfinite(*point.y) || !std::isfinite(point.x)) continue;
      if (positive_only && !(point.x > 0)) continue;
      if (!range) range = DataRange{point.x, point.x, 0};
      range->low = std::min(range->low, point.x);
      range->high = std::max(range->high, point.x);
      positions.push_back(point.x);
    }
  }
  if (range && positions.size() > 1) {
    std::sort(positions.begin(), positions.end());
    double step = 0;
    for (std::size_t i = 1; i < positions.size(); ++i) {
      const double gap = std::floor(positions[i]) - std::floor(positions[i - 1]);
      if (gap > 0 && (step == 0 || gap < step)) step = gap;
    }
    range->smallest_step = step;
  }
  return range;
}

// The values on the value axis: a line's tops, a stack's bases and tops.
std::optional<DataRange> RangeOfValues(const ChartDrawing &chart, const SeriesSpans &spans,
                                       bool positive_only) {
  std::optional<DataRange> range;
  const auto take = [&](double value) {
    if (!std::isfinite(value) || (positive_only && !(value > 0))) return;
    if (!range) range = DataRange{value, value, 0};
    range->low = std::min(range->low, value);
    range->high = std::max(range->high, value);
  };
  for (std::size_t s = 0; s < chart.series.size(); ++s) {
    const SeriesDrawing &series = chart.series[s];
    const bool stacked =
        series.stacking == Stacking::Stacked || series.stacking == Stacking::PercentStacked;
    for (std::size_t i = 0; i < spans[s].size(); ++i) {
      if (!spans[s][i] || (!stacked && !series.points[i].y)) continue;
      take(spans[s][i]->to);
      if (stacked) take(spans[s][i]->from);
    }
  }
  return range;
}

std::size_t CategoryCount(const ChartDrawing &chart) {
  std::size_t count = chart.x_axis.category_labels.size();
  for (const SeriesDrawing &series : chart.series)
    count = std::max(count, series.points.size());
  return count;
}

void NameWhatIsNotDrawn(Plan &plan, const ChartDrawing &chart) {
  if (chart.horizontal_bars) plan.not_drawn.push_back("条形图（按柱形图绘制）");
  if (std::any_of(chart.series.begin(), chart.series.end(),
                  [](const SeriesDrawing &series) { return series.secondary; }))
    plan.not_drawn.push_back("次坐标轴（按主坐标轴绘制）");
  if (std::any_of(chart.series.begin(), chart.series.end(),
                  [](const SeriesDrawing &series) { return series.labels.values; }))
    plan.not_drawn.push_back("数据标签");
  if (chart.x_axis.kind != AxisKind::Value && chart.x_axis.visible &&
      (chart.x_axis.minor_gridlines.visible || chart.x_axis.minor_tick_mark != TickMark::None))
    plan.not_drawn.push_back("X 轴的次要刻度线和次要网格线");
  for (const AxisPlan *axis : {&plan.x, &plan.y})
    if (!axis->scale.number_format_supported)
      plan.not_drawn.push_back(std::string(axis == &plan.x ? "X" : "Y") + " 轴刻度标签的数字格式“" +
                               axis->axis->number_format + "”（按常规格式显示）");
}

void ScaleAxes(Plan &plan, const ChartDrawing &chart) {
  const AxisDrawing &x = chart.x_axis;
  plan.x_dates = x.kind == AxisKind::Date;
  plan.date1904 = chart.date1904;
  plan.spans = SpansOf(chart);
  const auto x_range = RangeOfX(chart, x.log_base.has_value());
  plan.x.axis = &x;
  plan.x.scale = x.kind == AxisKind::Category
                     ? LayoutCategoryAxis(x, CategoryCount(chart), chart.date1904)
                 : x.kind == AxisKind::Date ? LayoutDateAxis(x, x_range, chart.date1904)
                                            : LayoutValueAxis(x, x_range, chart.date1904);
  plan.column_unit = x.kind == AxisKind::Category || !x_range || !(x_range->smallest_step > 0)
                         ? 1
                         : x_range->smallest_step;
  plan.y.axis = &chart.y_axis;
  plan.y.scale = LayoutValueAxis(
      chart.y_axis, RangeOfValues(chart, plan.spans, chart.y_axis.log_base.has_value()),
      chart.date1904);
  NameWhatIsNotDrawn(plan, chart);
  for (AxisPlan *axis : {&plan.x, &plan.y}) {
    axis->tick_font = MakeFont(axis->axis->tick_font, plan);
    axis->title_font = MakeFont(axis->axis->title.font, plan);
  }
  plan.title_font = MakeFont(chart.title.font, plan);
  plan.legend_font = MakeFont(chart.legend_font, plan);
}

std::vector<std::string> Wrapped(const Plan &plan, const TextFont &font, const std::string &text,
                                 double width) {
  return WrapText(text, std::max(width, 10.0), [&](std::string_view piece) {
    return TextWidth(plan, font, std::string(piece));
  });
}

void PlaceTitle(Plan &plan, const ChartDrawing &chart, Box &free) {
  if (chart.title.text.empty()) return;
  plan.title_lines = Wrapped(plan, plan.title_font, chart.title.text, free.width());
  const double height = plan.title_font.line * static_cast<double>(plan.title_lines.size());
  plan.title_box = Box{free.left, free.top, free.right, free.top + height};
  free.top += height + 0.5 * plan.title_font.line;
}

void PlaceLegend(Plan &plan, const ChartDrawing &chart, Box &free, double pad) {
  if (!chart.legend) return;
  const double line = plan.legend_font.line;
  double entries_width = 0, widest = 0;
  for (const SeriesDrawing &series : chart.series) {
    const double entry = kLegendSample + 4 + TextWidth(plan, plan.legend_font, series.name);
    entries_width += entry + 10;
    widest = std::max(widest, entry);
  }
  const double entries = static_cast<double>(chart.series.size());
  const LegendPosition position = chart.legend_position;
  if (position == LegendPosition::Top || position == LegendPosition::Bottom) {
    const double w = std::min(entries_width + 8, free.width()), h = line + 8;
    const bool bottom = position == LegendPosition::Bottom;
    const double top = bottom ? free.bottom - h : free.top;
    plan.legend_box = Box{free.center_x() - w / 2, top, free.center_x() + w / 2, top + h};
    (bottom ? free.bottom : free.top) += (bottom ? -1 : 1) * (h + pad / 2);
    return;
  }
  const double w = widest + 12, h = entries * line + 8;
  const bool left = position == LegendPosition::Left;
  const double top = position == LegendPosition::TopRight ? free.top : free.center_y() - h / 2;
  const double from = left ? free.left : free.right - w;
  plan.legend_box = Box{from, top, from + w, top + h};
  if (left)
    free.left += w + pad;
  else
    free.right -= w + pad;
}

void PlaceAxisTitles(Plan &plan, Box &free) {
  AxisPlan &x = plan.x;
  if (x.shown() && !x.axis->title.text.empty()) {
    x.title_lines = Wrapped(plan, x.title_font, x.axis->title.text, free.width());
    const double height = x.title_font.line * static_cast<double>(x.title_lines.size());
    plan.x_title_box = Box{free.left, free.bottom - height, free.right, free.bottom};
    free.bottom -= height + 0.4 * x.title_font.line;
  }
  AxisPlan &y = plan.y;
  if (!y.shown() || y.axis->title.text.empty()) return;
  const bool rotated = y.axis->title_rotated;
  y.title_lines =
      Wrapped(plan, y.title_font, y.axis->title.text, rotated ? free.height() : free.width() / 4);
  double across = y.title_font.line * static_cast<double>(y.title_lines.size());
  if (!rotated) {
    across = 0;
    for (const std::string &line : y.title_lines)
      across = std::max(across, TextWidth(plan, y.title_font, line));
  }
  plan.y_title_box = Box{free.left, free.top, free.left + across, free.bottom};
  free.left += across + 0.4 * y.title_font.line;
}

double WidestLabel(const Plan &plan, const AxisPlan &axis) {
  double widest = 0;
  for (const AxisTick &tick : axis.scale.ticks)
    widest = std::max(widest, TextWidth(plan, axis.tick_font, tick.label));
  return widest;
}

double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

void PlacePlot(Plan &plan, const Box &free) {
  AxisPlan &x = plan.x;
  AxisPlan &y = plan.y;
  double y_room = 0;
  if (y.labelled()) {
    y.label_extent = WidestLabel(plan, y);
    y_room = y.label_extent + kTickLength + kLabelGap;
  }
  double x_room = 0, first_half = 0, last_half = 0;
  const double angle = Radians(x.axis->tick_label_rotation);
  if (x.labelled() && !x.scale.ticks.empty()) {
    const double line = x.tick_font.line;
    x.label_extent =
        std::fabs(WidestLabel(plan, x) * std::sin(angle)) + std::fabs(line * std::cos(angle));
    x_room = x.label_extent + kTickLength + kLabelGap;
    if (angle == 0) {
      first_half = TextWidth(plan, x.tick_font, x.scale.ticks.front().label) / 2;
      last_half = TextWidth(plan, x.tick_font, x.scale.ticks.back().label) / 2;
    }
  }
  const double y_half = y.shown() ? y.tick_font.line / 2 : 0;
  const double unit_line = y.shown() && !y.axis->display_unit_label.empty() ? y.tick_font.line : 0;
  const double left = free.left + std::max(y_room, first_half);
  const double right = free.right - std::max(last_half, 2.0);
  const double top = free.top + std::max(y_half, unit_line);
  const double bottom = free.bottom - std::max(x_room, y_half);
  plan.plot = Box{left, top, std::max(left + 10, right), std::max(top + 10, bottom)};
  if (x.axis->kind == AxisKind::Category && x.scale.ticks.size() > 1) {
    if (x.axis->tick_label_skip > 1) {
      x.label_skip = x.axis->tick_label_skip;
    } else if (angle == 0) {
      const double spacing = plan.plot.width() / (x.scale.maximum - x.scale.minimum);
      x.label_skip = FittingSkip(WidestLabel(plan, x), spacing, kLabelGap * 2);
    }
  }
}

void PlaceXLabels(Plan &plan) {
  AxisPlan &x = plan.x;
  const AxisDrawing &axis = *x.axis;
  x.line = MapY(plan, CrossingValue(*plan.y.axis, plan.y.scale));
  if (!std::isfinite(x.line)) x.line = plan.plot.bottom;
  if (!x.labelled()) return;
  const bool above = axis.tick_labels == TickLabelPosition::High;
  const double base = axis.tick_labels == TickLabelPosition::Low ? plan.plot.bottom
                      : above                                    ? plan.plot.top
                                                                 : x.line;
  const double top =
      above ? base - kTickLength - kLabelGap - x.label_extent : base + kTickLength + kLabelGap;
  for (std::size_t i = 0; i < x.scale.ticks.size(); ++i) {
    if (!EveryNth(i, x.label_skip)) continue;
    const double at = MapX(plan, x.scale.ticks[i].position);
    if (!std::isfinite(at)) continue;
    x.labels.push_back({x.scale.ticks[i].label, Box{at - 200, top, at + 200, top + x.label_extent},
                        Align::Center, above ? Align::Far : Align::Near});
  }
}

void PlaceValueLabels(Plan &plan) {
  AxisPlan &y = plan.y;
  const AxisDrawing &axis = *y.axis;
  const double place = MapX(plan, CrossingValue(*plan.x.axis, plan.x.scale));
  y.line = std::isfinite(place) ? place : plan.plot.left;
  if (!y.labelled()) return;
  const bool right = axis.tick_labels == TickLabelPosition::High;
  const double base = axis.tick_labels == TickLabelPosition::Low ? plan.plot.left
                      : right                                    ? plan.plot.right
                                                                 : y.line;
  const double height = y.tick_font.line;
  for (const AxisTick &tick : y.scale.ticks) {
    const double at = MapY(plan, tick.position);
    if (!std::isfinite(at)) continue;
    const Box box =
        right ? Box{base + kTickLength + kLabelGap, at - height / 2, base + 400, at + height / 2}
              : Box{base - kTickLength - kLabelGap - 400, at - height / 2,
                    base - kTickLength - kLabelGap, at + height / 2};
    y.labels.push_back({tick.label, box, right ? Align::Near : Align::Far, Align::Center});
  }
}

} // namespace

Plan PlanChart(Gdiplus::Graphics &measure, double width, double height, double k,
               const ChartDrawing &chart) {
  Plan plan;
  plan.k = k;
  plan.measure = &measure;
  plan.width = width;
  plan.height = height;
  ScaleAxes(plan, chart);
  const double pad = std::max(5.0, 0.02 * std::min(width, height));
  Box free{pad, pad, width - pad, height - pad};
  PlaceTitle(plan, chart, free);
  PlaceLegend(plan, chart, free, pad);
  PlaceAxisTitles(plan, free);
  PlacePlot(plan, free);
  // The plot area's edges on whole pixels, so its fill and border come out sharp.
  for (double *edge : {&plan.plot.left, &plan.plot.top, &plan.plot.right, &plan.plot.bottom})
    *edge = std::round(*edge * k) / k;
  PlaceXLabels(plan);
  PlaceValueLabels(plan);
  return plan;
}

double MapX(const Plan &plan, double x) {
  const auto fraction = ScaleFraction(plan.x.scale, x);
  if (!fraction) return std::numeric_limits<double>::quiet_NaN();
  return plan.plot.left + *fraction * plan.plot.width();
}

double PointX(const Plan &plan, double x) {
  if (plan.x_dates) x = DatePosition(x, plan.x.scale.base_unit, plan.date1904);
  return MapX(plan, x);
}

double MapY(const Plan &plan, double y) {
  const auto fraction = ScaleFraction(plan.y.scale, y);
  if (!fraction) return std::numeric_limits<double>::quiet_NaN();
  return plan.plot.bottom - *fraction * plan.plot.height();
}

double CrossingValue(const AxisDrawing &axis, const AxisScale &scale) {
  switch (axis.crosses) {
  case Crossing::Minimum: return scale.minimum;
  case Crossing::Maximum: return scale.maximum;
  case Crossing::At: return std::clamp(axis.crosses_at, scale.minimum, scale.maximum);
  case Crossing::AutoZero:
    if (axis.kind != AxisKind::Value || scale.log_base) return scale.minimum;
    return scale.minimum > 0 ? scale.minimum : scale.maximum < 0 ? scale.maximum : 0;
  }
  return scale.minimum;
}

} // namespace trevallo::render::gdiplus
