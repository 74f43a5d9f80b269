// Where everything of a chart goes, from the outside in: the title takes the top, the legend its
// side, the axis titles the bottom and the sides, and the plot area what is left after the tick
// labels. The texts are measured with the painter's fonts; the geometry is chart_geometry's.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "chart_painting.h"
#include "text_wrap.h"

namespace trevallo::render::painting {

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

// The values of the series on one value axis: a line's tops, a stack's bases and tops.
std::optional<DataRange> RangeOfValues(const ChartDrawing &chart, const SeriesSpans &spans,
                                       bool secondary, bool positive_only) {
  std::optional<DataRange> range;
  const auto take = [&](double value) {
    if (!std::isfinite(value) || (positive_only && !(value > 0))) return;
    if (!range) range = DataRange{value, value, 0};
    range->low = std::min(range->low, value);
    range->high = std::max(range->high, value);
  };
  for (std::size_t s = 0; s < chart.series.size(); ++s) {
    const SeriesDrawing &series = chart.series[s];
    if (series.secondary != secondary) continue;
    const bool stacked =
        series.stacking == Stacking::Stacked || series.stacking == Stacking::PercentStacked;
    for (std::size_t i = 0; i < spans[s].size(); ++i) {
      if (!spans[s][i]) continue;
      if (!stacked && !series.points[i].y) continue;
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

bool HasSecondary(const ChartDrawing &chart) {
  return std::any_of(chart.series.begin(), chart.series.end(),
                     [](const SeriesDrawing &series) { return series.secondary; });
}

void NameUnsupportedFormat(Layout &layout, const AxisLayout &axis, const char *name) {
  if (axis.scale.number_format_supported) return;
  layout.not_drawn.push_back(std::string(name) + " 轴刻度标签的数字格式“" +
                             axis.axis->number_format + "”（按常规格式显示）");
}

// The axes' scales from the points, with their fonts; a tick label format the renderer cannot
// show is named.
void ScaleAxes(Layout &layout, const ChartDrawing &chart) {
  const AxisDrawing &x = chart.x_axis;
  layout.x_dates = x.kind == AxisKind::Date;
  layout.date1904 = chart.date1904;
  layout.spans = SpansOf(chart);
  const auto x_range = RangeOfX(chart, x.log_base.has_value());
  layout.x.axis = &x;
  layout.x.scale = x.kind == AxisKind::Category
                       ? LayoutCategoryAxis(x, CategoryCount(chart), chart.date1904)
                   : x.kind == AxisKind::Date ? LayoutDateAxis(x, x_range, chart.date1904)
                                              : LayoutValueAxis(x, x_range, chart.date1904);
  layout.column_unit = x.kind == AxisKind::Category || !x_range || !(x_range->smallest_step > 0)
                           ? 1
                           : x_range->smallest_step;
  layout.y.axis = &chart.y_axis;
  layout.y.scale = LayoutValueAxis(
      chart.y_axis, RangeOfValues(chart, layout.spans, false, chart.y_axis.log_base.has_value()),
      chart.date1904);
  if (chart.horizontal_bars) {
    // Bars lying down: the value axis along the bottom, the categories up the left.
    layout.horizontal = true;
    layout.x_dates = false;
    std::swap(layout.x, layout.y);
    if (HasSecondary(chart)) layout.not_drawn.push_back("条形图的次坐标轴（按主坐标轴绘制）");
  } else if (HasSecondary(chart)) {
    layout.y2.axis = &chart.secondary_y_axis;
    layout.y2.scale = LayoutValueAxis(
        chart.secondary_y_axis,
        RangeOfValues(chart, layout.spans, true, chart.secondary_y_axis.log_base.has_value()),
        chart.date1904);
  }
  // Minor ticks are placed on value axes only.
  if (x.kind != AxisKind::Value && x.visible &&
      (x.minor_gridlines.visible || x.minor_tick_mark != TickMark::None))
    layout.not_drawn.push_back("X 轴的次要刻度线和次要网格线");
  NameUnsupportedFormat(layout, layout.x, "X");
  NameUnsupportedFormat(layout, layout.y, "Y");
  if (layout.y2.axis) NameUnsupportedFormat(layout, layout.y2, "次 Y");
  for (AxisLayout *axis : {&layout.x, &layout.y, &layout.y2}) {
    if (!axis->axis) continue;
    axis->tick_font = ToFont(axis->axis->tick_font, layout);
    axis->title_font = ToFont(axis->axis->title.font, layout);
  }
  layout.title_font = ToFont(chart.title.font, layout);
  layout.legend_font = ToFont(chart.legend_font, layout);
  for (const SeriesDrawing &series : chart.series)
    layout.label_fonts.push_back(series.labels.values ? ToFont(series.labels.font, layout)
                                                      : QFont());
}

std::vector<std::string> Wrapped(const Layout &layout, const QFont &font, const std::string &text,
                                 double width) {
  return WrapText(text, std::max(width, 10.0), [&](std::string_view piece) {
    return TextWidth(layout, font, ToText(std::string(piece)));
  });
}

double LinesHeight(const Layout &layout, const QFont &font, std::size_t lines) {
  return LineHeight(layout, font) * static_cast<double>(lines);
}

// The chart title at the top of the free room, wrapped to its width, which shrinks below it.
void PlaceTitle(Layout &layout, const ChartDrawing &chart, QRectF &free) {
  if (chart.title.text.empty()) return;
  layout.title_lines = Wrapped(layout, layout.title_font, chart.title.text, free.width());
  const double height = LinesHeight(layout, layout.title_font, layout.title_lines.size());
  layout.title_box = QRectF(free.left(), free.top(), free.width(), height);
  free.setTop(free.top() + height + 0.5 * LineHeight(layout, layout.title_font));
}

// The legend on its side of the free room: a column of entries right, left or in the top right
// corner, a row at the top or bottom.
void PlaceLegend(Layout &layout, const ChartDrawing &chart, QRectF &free, double pad) {
  if (!chart.legend) return;
  const double line = LineHeight(layout, layout.legend_font);
  double entries_width = 0, widest = 0;
  int entries = 0;
  for (const SeriesDrawing &series : chart.series) {
    const double entry =
        kLegendSample + 4 + TextWidth(layout, layout.legend_font, ToText(series.name));
    entries_width += entry + 10;
    widest = std::max(widest, entry);
    ++entries;
  }
  switch (chart.legend_position) {
  case LegendPosition::Right:
  case LegendPosition::Left:
  case LegendPosition::TopRight: {
    const double w = widest + 12, h = entries * line + 8;
    const bool left = chart.legend_position == LegendPosition::Left;
    const double top =
        chart.legend_position == LegendPosition::TopRight ? free.top() : free.center().y() - h / 2;
    layout.legend_box = QRectF(left ? free.left() : free.right() - w, top, w, h);
    if (left)
      free.setLeft(free.left() + w + pad);
    else
      free.setRight(free.right() - w - pad);
    break;
  }
  case LegendPosition::Top:
  case LegendPosition::Bottom: {
    const double w = std::min(entries_width + 8, free.width()), h = line + 8;
    const bool bottom = chart.legend_position == LegendPosition::Bottom;
    layout.legend_box =
        QRectF(free.center().x() - w / 2, bottom ? free.bottom() - h : free.top(), w, h);
    if (bottom)
      free.setBottom(free.bottom() - h - pad / 2);
    else
      free.setTop(free.top() + h + pad / 2);
    break;
  }
  }
}

// The X axis' title below the free room, the value axes' titles beside it, each wrapped to the
// length of its side.
void PlaceAxisTitles(Layout &layout, QRectF &free) {
  AxisLayout &x = layout.x;
  if (x.shown() && !x.axis->title.text.empty()) {
    x.title_lines = Wrapped(layout, x.title_font, x.axis->title.text, free.width());
    const double height = LinesHeight(layout, x.title_font, x.title_lines.size());
    layout.x_title_box = QRectF(free.left(), free.bottom() - height, free.width(), height);
    free.setBottom(free.bottom() - height - 0.4 * LineHeight(layout, x.title_font));
  }
  for (AxisLayout *axis : {&layout.y, &layout.y2}) {
    if (!axis->shown() || axis->axis->title.text.empty()) continue;
    const bool rotated = axis->axis->title_rotated;
    const double room = rotated ? free.height() : free.width() / 4;
    axis->title_lines = Wrapped(layout, axis->title_font, axis->axis->title.text, room);
    double across = LinesHeight(layout, axis->title_font, axis->title_lines.size());
    if (!rotated) {
      across = 0;
      for (const std::string &line : axis->title_lines)
        across = std::max(across, TextWidth(layout, axis->title_font, ToText(line)));
    }
    const double gap = 0.4 * LineHeight(layout, axis->title_font);
    if (axis == &layout.y) {
      layout.y_title_box = QRectF(free.left(), free.top(), across, free.height());
      free.setLeft(free.left() + across + gap);
    } else {
      layout.y2_title_box = QRectF(free.right() - across, free.top(), across, free.height());
      free.setRight(free.right() - across - gap);
    }
  }
}

double WidestLabel(const Layout &layout, const AxisLayout &axis) {
  double widest = 0;
  for (const AxisTick &tick : axis.scale.ticks)
    widest = std::max(widest, TextWidth(layout, axis.tick_font, ToText(tick.label)));
  return widest;
}

// The room a value axis' labels take beside it.
double ValueLabelRoom(Layout &layout, AxisLayout &axis) {
  if (!axis.labelled()) return 0;
  axis.label_extent = WidestLabel(layout, axis);
  return axis.label_extent + kTickLength + kLabelGap;
}

double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

// The plot area in what is left: room for the tick labels outside it (turned X labels take their
// turned height), and for half of the first and last level X label.
void PlacePlot(Layout &layout, const QRectF &free) {
  AxisLayout &x = layout.x;
  const bool x_reversed = x.axis->reversed, y_reversed = layout.y.axis->reversed;
  // Labels next to an axis that a reversed axis moved to the plot's far side lie outside it there.
  layout.y_labels_right = layout.y.shown() &&
                          layout.y.axis->tick_labels == TickLabelPosition::NextToAxis &&
                          x_reversed && x.axis->crosses == Crossing::AutoZero;
  layout.x_labels_above = x.shown() && x.axis->tick_labels == TickLabelPosition::NextToAxis &&
                          y_reversed && layout.y.axis->crosses == Crossing::AutoZero;
  const double y_room = ValueLabelRoom(layout, layout.y);
  const double y2_room = layout.y2.axis ? ValueLabelRoom(layout, layout.y2) : 0;
  double x_room = 0, first_half = 0, last_half = 0;
  const double angle = Radians(x.axis->tick_label_rotation);
  if (x.labelled() && !x.scale.ticks.empty()) {
    const double line = LineHeight(layout, x.tick_font);
    const double widest = WidestLabel(layout, x);
    x.label_extent = std::fabs(widest * std::sin(angle)) + std::fabs(line * std::cos(angle));
    x_room = x.label_extent + kTickLength + kLabelGap;
    if (angle == 0) {
      first_half = TextWidth(layout, x.tick_font, ToText(x.scale.ticks.front().label)) / 2;
      last_half = TextWidth(layout, x.tick_font, ToText(x.scale.ticks.back().label)) / 2;
    }
  }
  const double y_half = layout.y.shown() ? LineHeight(layout, layout.y.tick_font) / 2 : 0;
  const double unit_line = layout.y.shown() && !layout.y.axis->display_unit_label.empty()
                               ? LineHeight(layout, layout.y.tick_font)
                               : 0;
  double left = free.left() + std::max(layout.y_labels_right ? 0 : y_room, first_half);
  double right = free.right() - std::max({last_half, 2.0, y2_room});
  if (layout.y_labels_right) right -= y_room;
  double top = free.top() + std::max(y_half, unit_line);
  double bottom = free.bottom() - std::max(layout.x_labels_above ? 0 : x_room, y_half);
  if (layout.x_labels_above) top += x_room;
  layout.plot =
      QRectF(QPointF(left, top), QPointF(std::max(left + 10, right), std::max(top + 10, bottom)));

  // A category axis labels every n-th category: as the chart states, else as many as fit level.
  if (x.axis->kind == AxisKind::Category && x.scale.ticks.size() > 1) {
    if (x.axis->tick_label_skip > 1) {
      x.label_skip = x.axis->tick_label_skip;
    } else if (angle == 0) {
      const double spacing = layout.plot.width() / (x.scale.maximum - x.scale.minimum);
      x.label_skip = FittingSkip(WidestLabel(layout, x), spacing, kLabelGap * 2);
    }
  }
}

// The X axis' labels under (or over) its line, every n-th, level or hanging turned.
void PlaceXLabels(Layout &layout) {
  AxisLayout &x = layout.x;
  const AxisDrawing &axis = *x.axis;
  const QRectF &plot = layout.plot;
  x.line = MapY(layout, layout.y, CrossingValue(*layout.y.axis, layout.y.scale));
  if (!std::isfinite(x.line)) x.line = plot.bottom();
  if (!x.labelled()) return;
  const double base = axis.tick_labels == TickLabelPosition::Low    ? plot.bottom()
                      : axis.tick_labels == TickLabelPosition::High ? plot.top()
                                                                    : x.line;
  const bool above = layout.x_labels_above || axis.tick_labels == TickLabelPosition::High;
  const double height = x.label_extent;
  const double top =
      above ? base - kTickLength - kLabelGap - height : base + kTickLength + kLabelGap;
  const double degrees = axis.tick_label_rotation;
  const double line = LineHeight(layout, x.tick_font);
  const double hang = std::fabs(line / 2 * std::cos(Radians(degrees)));
  for (std::size_t i = 0; i < x.scale.ticks.size(); ++i) {
    if (!EveryNth(i, x.label_skip)) continue;
    const AxisTick &tick = x.scale.ticks[i];
    const double at = MapX(layout, tick.position);
    if (!std::isfinite(at)) continue;
    PlacedLabel label{tick.label,
                      QRectF(at - 200, top, 400, height),
                      Qt::AlignHCenter | (above ? Qt::AlignBottom : Qt::AlignTop),
                      {}};
    label.anchor = QPointF(at, above ? top + height - hang : top + hang);
    x.labels.push_back(std::move(label));
  }
}

// A value axis' labels beside its line: the primary one where the X axis crosses it (or at the
// plot's edge), the secondary one right of the plot.
void PlaceValueLabels(Layout &layout, AxisLayout &y, bool secondary) {
  const AxisDrawing &axis = *y.axis;
  const QRectF &plot = layout.plot;
  const double place =
      secondary ? plot.right() : MapX(layout, CrossingValue(*layout.x.axis, layout.x.scale));
  y.line = std::isfinite(place) ? place : plot.left();
  if (!y.labelled()) return;
  const bool right =
      secondary || layout.y_labels_right || axis.tick_labels == TickLabelPosition::High;
  const double base = secondary                                     ? y.line
                      : axis.tick_labels == TickLabelPosition::Low  ? plot.left()
                      : axis.tick_labels == TickLabelPosition::High ? plot.right()
                                                                    : y.line;
  const double height = LineHeight(layout, y.tick_font);
  for (const AxisTick &tick : y.scale.ticks) {
    const double at = MapY(layout, y, tick.position);
    if (!std::isfinite(at)) continue;
    const QRectF box =
        right ? QRectF(base + kTickLength + kLabelGap, at - height / 2, 400, height)
              : QRectF(base - kTickLength - kLabelGap - 400, at - height / 2, 400, height);
    y.labels.push_back(
        {tick.label, box, (right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, {}});
  }
}

} // namespace

// The plot area's edges on whole pixels, so its fill and border come out sharp.
void SnapPlot(Layout &layout) {
  if (!layout.snap) return;
  const auto snap = [&](double at, double origin) {
    return (std::round(origin + at * layout.k) - origin) / layout.k;
  };
  QRectF &plot = layout.plot;
  plot = QRectF(
      QPointF(snap(plot.left(), layout.origin.x()), snap(plot.top(), layout.origin.y())),
      QPointF(snap(plot.right(), layout.origin.x()), snap(plot.bottom(), layout.origin.y())));
}

Layout ComputeLayout(double width, double height, double dpi, const QPaintDevice *device,
                     const ChartDrawing &chart, const PixelGrid &grid) {
  Layout layout;
  layout.device = device;
  layout.width = width;
  layout.height = height;
  layout.dpi = dpi;
  layout.snap = grid.snap;
  layout.k = grid.snap ? grid.k : dpi / 72.0;
  layout.origin = grid.origin;
  ScaleAxes(layout, chart);
  const double pad = std::max(5.0, 0.02 * std::min(width, height));
  QRectF free(pad, pad, width - 2 * pad, height - 2 * pad);
  PlaceTitle(layout, chart, free);
  PlaceLegend(layout, chart, free, pad);
  PlaceAxisTitles(layout, free);
  PlacePlot(layout, free);
  SnapPlot(layout);
  PlaceXLabels(layout);
  PlaceValueLabels(layout, layout.y, false);
  if (layout.y2.axis) PlaceValueLabels(layout, layout.y2, true);
  return layout;
}

double MapX(const Layout &layout, double x) {
  const auto fraction = ScaleFraction(layout.x.scale, x);
  if (!fraction) return std::numeric_limits<double>::quiet_NaN();
  return layout.plot.left() + *fraction * layout.plot.width();
}

double PointX(const Layout &layout, double x) {
  if (layout.x_dates) x = DatePosition(x, layout.x.scale.base_unit, layout.date1904);
  return MapX(layout, x);
}

double MapY(const Layout &layout, const AxisLayout &axis, double y) {
  const auto fraction = ScaleFraction(axis.scale, y);
  if (!fraction) return std::numeric_limits<double>::quiet_NaN();
  return layout.plot.bottom() - *fraction * layout.plot.height();
}

const AxisLayout &ValueAxisOf(const Layout &layout, const SeriesDrawing &series) {
  if (layout.horizontal) return layout.x;
  return series.secondary && layout.y2.axis ? layout.y2 : layout.y;
}

QPointF PlotAt(const Layout &layout, const SeriesDrawing &series, double x, double value) {
  if (layout.horizontal) return QPointF(MapX(layout, value), MapY(layout, layout.y, x));
  return QPointF(PointX(layout, x), MapY(layout, ValueAxisOf(layout, series), value));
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

} // namespace trevallo::render::painting
