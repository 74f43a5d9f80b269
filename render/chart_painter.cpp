#include "chart_painter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "axis_ticks.h"

namespace trevallo::render {

namespace {

// The CJK font the set-up installs: Chinese texts fall back to it whatever the chart names
// ("宋体", "黑体" exist only on Windows).
const char *const kCjkFallback = "WenQuanYi Micro Hei";
constexpr double kTickLength = 4; // points, as the spreadsheet programs draw major ticks
constexpr double kLabelGap = 3;   // points between a tick and its label
constexpr double kLegendSample = 20;
constexpr qsizetype kRunLength = 64;

QColor ToColor(const Rgb &rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

QString ToText(const std::string &text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Fonts are given in points; the painter is scaled to points, so a font's size is taken back by
// the device's resolution (which Qt applies once more) to come out at `size` points.
QFont ToFont(const FontStyle &style, double device_dpi) {
  QFont font;
  QStringList families;
  if (!style.family.empty()) families << ToText(style.family);
  families << "DejaVu Sans" << kCjkFallback;
  font.setFamilies(families);
  font.setPointSizeF(std::max(1.0, style.size) * 72.0 / device_dpi);
  font.setBold(style.bold);
  font.setItalic(style.italic);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

QPen ToPen(const LineStyle &line) {
  if (!line.visible) return Qt::NoPen;
  QPen pen(ToColor(line.color));
  pen.setWidthF(std::max(0.25, line.width));
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::RoundJoin);
  // DrawingML's preset dashes, in line widths: dash, then space.
  QList<qreal> pattern;
  switch (line.dash) {
  case Dash::Solid: break;
  case Dash::Dot:
  case Dash::SysDot: pattern = {1, 1}; break;
  case Dash::Dash: pattern = {4, 3}; break;
  case Dash::LongDash: pattern = {8, 3}; break;
  case Dash::DashDot: pattern = {4, 3, 1, 3}; break;
  case Dash::LongDashDot: pattern = {8, 3, 1, 3}; break;
  case Dash::LongDashDotDot: pattern = {8, 3, 1, 3, 1, 3}; break;
  case Dash::SysDash: pattern = {3, 1}; break;
  case Dash::SysDashDot: pattern = {3, 1, 1, 1}; break;
  case Dash::SysDashDotDot: pattern = {3, 1, 1, 1, 1, 1}; break;
  }
  if (!pattern.isEmpty()) pen.setDashPattern(pattern);
  return pen;
}

QBrush ToBrush(const FillStyle &fill) {
  return fill.visible ? QBrush(ToColor(fill.color)) : QBrush(Qt::NoBrush);
}

struct AxisLayout {
  AxisScale scale;
  QFont tick_font;
  QFont title_font;
  double label_extent = 0; // the widest (Y) or tallest (X) tick label
};

std::optional<DataRange> RangeOf(const ChartDrawing &chart, bool of_x) {
  std::optional<DataRange> range;
  std::vector<double> positions;
  for (const SeriesDrawing &series : chart.series) {
    for (const PlotPoint &point : series.points) {
      if (!point.y || !std::isfinite(*point.y) || !std::isfinite(point.x)) continue;
      const double value = of_x ? point.x : *point.y;
      if (!range) range = DataRange{value, value, 0};
      range->low = std::min(range->low, value);
      range->high = std::max(range->high, value);
      if (of_x) positions.push_back(value);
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

std::size_t CategoryCount(const ChartDrawing &chart) {
  std::size_t count = chart.x_axis.category_labels.size();
  for (const SeriesDrawing &series : chart.series)
    count = std::max(count, series.points.size());
  return count;
}

struct Layout {
  double width = 0, height = 0; // the chart, in points
  double dpi = 96;
  const QPaintDevice *device = nullptr; // where the text is measured
  QRectF plot;                          // the plot area's inner rectangle, in points
  AxisLayout x, y;
  // On a date axis a point lies at the start of its base unit's period (its day, month or
  // year), as the spreadsheet programs place it: times of day and days of the month do not show.
  bool x_dates = false;
  bool date1904 = false;
  QFont title_font, legend_font;
  QRectF title_box, legend_box, x_title_box, y_title_box;
  std::vector<std::string> not_drawn;
};

// Text is measured on the device it is drawn on: fonts are sized by the device's resolution.
QFontMetricsF Metrics(const Layout &layout, const QFont &font) {
  return layout.device ? QFontMetricsF(font, layout.device) : QFontMetricsF(font);
}
double LineHeight(const Layout &layout, const QFont &font) {
  return Metrics(layout, font).height();
}
double TextWidth(const Layout &layout, const QFont &font, const QString &text) {
  return Metrics(layout, font).horizontalAdvance(text);
}

QStringList Lines(const std::string &text) { return ToText(text).split('\n'); }

QSizeF TextSize(const Layout &layout, const QFont &font, const std::string &text) {
  double width = 0;
  const QStringList lines = Lines(text);
  for (const QString &line : lines)
    width = std::max(width, TextWidth(layout, font, line));
  return {width, LineHeight(layout, font) * lines.size()};
}

// The axes' scales from the points, with their fonts; a tick label format the renderer cannot
// show is named.
void ScaleAxes(Layout &layout, const ChartDrawing &chart) {
  const bool x_is_date = chart.x_axis.kind == AxisKind::Date;
  const bool x_is_category = chart.x_axis.kind == AxisKind::Category;
  layout.x_dates = x_is_date;
  layout.date1904 = chart.date1904;
  layout.x.scale =
      x_is_category ? LayoutCategoryAxis(chart.x_axis, CategoryCount(chart), chart.date1904)
      : x_is_date   ? LayoutDateAxis(chart.x_axis, RangeOf(chart, true), chart.date1904)
                    : LayoutValueAxis(chart.x_axis, RangeOf(chart, true), chart.date1904);
  layout.y.scale = LayoutValueAxis(chart.y_axis, RangeOf(chart, false), chart.date1904);
  for (auto [axis, name] : {std::pair{&chart.x_axis, "X"}, std::pair{&chart.y_axis, "Y"}}) {
    AxisLayout &target = axis == &chart.x_axis ? layout.x : layout.y;
    if (!target.scale.number_format_supported) {
      layout.not_drawn.push_back(std::string(name) + " 轴刻度标签的数字格式“" +
                                 axis->number_format + "”（按常规格式显示）");
    }
    target.tick_font = ToFont(axis->tick_font, layout.dpi);
    target.title_font = ToFont(axis->title.font, layout.dpi);
  }
  layout.title_font = ToFont(chart.title.font, layout.dpi);
  layout.legend_font = ToFont(chart.legend_font, layout.dpi);
}

// The chart title at the top of the free room, which shrinks below it.
void PlaceTitle(Layout &layout, const ChartDrawing &chart, QRectF &free) {
  if (chart.title.text.empty()) return;
  const QSizeF size = TextSize(layout, layout.title_font, chart.title.text);
  layout.title_box = QRectF(free.left(), free.top(), free.width(), size.height());
  free.setTop(free.top() + size.height() + 0.5 * LineHeight(layout, layout.title_font));
}

// The legend on its side of the free room: a column of entries right or left, a row at the top
// or bottom.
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
  if (chart.legend_position == LegendPosition::Right ||
      chart.legend_position == LegendPosition::Left) {
    const double w = widest + 12, h = entries * line + 8;
    const double left =
        chart.legend_position == LegendPosition::Right ? free.right() - w : free.left();
    layout.legend_box = QRectF(left, free.center().y() - h / 2, w, h);
    if (chart.legend_position == LegendPosition::Right)
      free.setRight(free.right() - w - pad);
    else
      free.setLeft(free.left() + w + pad);
  } else {
    const double w = std::min(entries_width + 8, free.width()), h = line + 8;
    const double top =
        chart.legend_position == LegendPosition::Bottom ? free.bottom() - h : free.top();
    layout.legend_box = QRectF(free.center().x() - w / 2, top, w, h);
    if (chart.legend_position == LegendPosition::Bottom)
      free.setBottom(free.bottom() - h - pad / 2);
    else
      free.setTop(free.top() + h + pad / 2);
  }
}

// The X axis' title below the free room, the Y axis' title left of it.
void PlaceAxisTitles(Layout &layout, const ChartDrawing &chart, QRectF &free) {
  if (chart.x_axis.visible && !chart.x_axis.title.text.empty()) {
    const QSizeF size = TextSize(layout, layout.x.title_font, chart.x_axis.title.text);
    layout.x_title_box =
        QRectF(free.left(), free.bottom() - size.height(), free.width(), size.height());
    free.setBottom(free.bottom() - size.height() - 0.4 * LineHeight(layout, layout.x.title_font));
  }
  if (chart.y_axis.visible && !chart.y_axis.title.text.empty()) {
    const QSizeF size = TextSize(layout, layout.y.title_font, chart.y_axis.title.text);
    const double across = chart.y_axis.title_rotated ? size.height() : size.width();
    layout.y_title_box = QRectF(free.left(), free.top(), across, free.height());
    free.setLeft(free.left() + across + 0.4 * LineHeight(layout, layout.y.title_font));
  }
}

// The plot area in what is left: room for the tick labels outside it, and for half of the first
// and last X label.
void PlacePlot(Layout &layout, const ChartDrawing &chart, const QRectF &free) {
  double y_labels = 0, x_labels = 0, first_half = 0, last_half = 0;
  if (chart.y_axis.visible && chart.y_axis.tick_labels != TickLabelPosition::None) {
    for (const AxisTick &tick : layout.y.scale.ticks)
      y_labels = std::max(y_labels, TextWidth(layout, layout.y.tick_font, ToText(tick.label)));
    layout.y.label_extent = y_labels;
    y_labels += kTickLength + kLabelGap;
  }
  if (chart.x_axis.visible && chart.x_axis.tick_labels != TickLabelPosition::None &&
      !layout.x.scale.ticks.empty()) {
    x_labels = LineHeight(layout, layout.x.tick_font);
    layout.x.label_extent = x_labels;
    x_labels += kTickLength + kLabelGap;
    first_half =
        TextWidth(layout, layout.x.tick_font, ToText(layout.x.scale.ticks.front().label)) / 2;
    last_half =
        TextWidth(layout, layout.x.tick_font, ToText(layout.x.scale.ticks.back().label)) / 2;
  }
  const double y_half = chart.y_axis.visible ? LineHeight(layout, layout.y.tick_font) / 2 : 0;
  const double left = free.left() + std::max(y_labels, first_half);
  const double right = free.right() - std::max(last_half, 2.0);
  const double top = free.top() + y_half;
  const double bottom = free.bottom() - std::max(x_labels, y_half);
  layout.plot =
      QRectF(QPointF(left, top), QPointF(std::max(left + 10, right), std::max(top + 10, bottom)));
}

// Where everything goes, step by step from the outside in: the title takes the top, the legend
// its side, the axis titles the bottom and the left, and the plot area what is left.
Layout ComputeLayout(double width, double height, double dpi, const QPaintDevice *device,
                     const ChartDrawing &chart) {
  Layout layout;
  layout.device = device;
  layout.width = width;
  layout.height = height;
  layout.dpi = dpi;
  ScaleAxes(layout, chart);
  const double pad = std::max(5.0, 0.02 * std::min(width, height));
  QRectF free(pad, pad, width - 2 * pad, height - 2 * pad);
  PlaceTitle(layout, chart, free);
  PlaceLegend(layout, chart, free, pad);
  PlaceAxisTitles(layout, chart, free);
  PlacePlot(layout, chart, free);
  return layout;
}

double Fraction(const AxisScale &scale, double value) {
  return (value - scale.minimum) / (scale.maximum - scale.minimum);
}
double MapX(const Layout &layout, double x) {
  return layout.plot.left() + Fraction(layout.x.scale, x) * layout.plot.width();
}
// Where a point of a series lies across the plot.
double PointX(const Layout &layout, double x) {
  if (layout.x_dates) x = DatePosition(x, layout.x.scale.base_unit, layout.date1904);
  return MapX(layout, x);
}
double MapY(const Layout &layout, double y) {
  return layout.plot.bottom() - Fraction(layout.y.scale, y) * layout.plot.height();
}

// Where the other axis crosses `axis`, in `axis`' units, inside its scale.
double CrossingValue(const AxisDrawing &axis, const AxisScale &scale) {
  switch (axis.crosses) {
  case Crossing::Minimum: return scale.minimum;
  case Crossing::Maximum: return scale.maximum;
  case Crossing::At: return std::clamp(axis.crosses_at, scale.minimum, scale.maximum);
  case Crossing::AutoZero:
    if (axis.kind != AxisKind::Value) return scale.minimum;
    return scale.minimum > 0 ? scale.minimum : scale.maximum < 0 ? scale.maximum : 0;
  }
  return scale.minimum;
}

void DrawText(QPainter &painter, const QRectF &box, int flags, const std::string &text,
              const QFont &font, const FontStyle &style) {
  painter.setFont(font);
  painter.setPen(ToColor(style.color));
  painter.drawText(box, flags, ToText(text));
}

QPolygonF MarkerOutline(MarkerShape shape, double size) {
  const double h = size / 2;
  switch (shape) {
  case MarkerShape::Diamond: return QPolygonF({{0, -h}, {h, 0}, {0, h}, {-h, 0}});
  case MarkerShape::Triangle: return QPolygonF({{0, -h}, {h, h}, {-h, h}});
  case MarkerShape::Square: return QPolygonF({{-h, -h}, {h, -h}, {h, h}, {-h, h}});
  case MarkerShape::Dash: return QPolygonF({{-h, -h / 4}, {h, -h / 4}, {h, h / 4}, {-h, h / 4}});
  case MarkerShape::Dot:
    return QPolygonF({{-h / 4, -h / 4}, {h / 4, -h / 4}, {h / 4, h / 4}, {-h / 4, h / 4}});
  default: return {};
  }
}

void DrawMarkers(QPainter &painter, const Layout &layout, const SeriesDrawing &series) {
  const MarkerStyle &marker = series.marker;
  if (marker.shape == MarkerShape::None) return;
  painter.setPen(ToPen(marker.line));
  painter.setBrush(ToBrush(marker.fill));
  const double size = std::clamp(marker.size, 2.0, 72.0);
  const double h = size / 2;
  const QPolygonF outline = MarkerOutline(marker.shape, size);
  // Markers outside the plot area are not drawn, as in the spreadsheet programs.
  const QRectF inside = layout.plot.adjusted(-0.01, -0.01, 0.01, 0.01);
  // On a picture of pixels every marker is the same small picture: drawn once, then copied to
  // each point (thousands of readings would otherwise cost a polygon fill each). Vector
  // surfaces (SVG, PDF) get every marker as a shape.
  const QTransform to_device = painter.transform();
  const bool raster = painter.paintEngine() &&
                      painter.paintEngine()->type() == QPaintEngine::Raster &&
                      to_device.type() <= QTransform::TxScale && series.points.size() > 16;
  if (raster) {
    const double k = to_device.m11();
    const int extent = static_cast<int>(std::ceil((size + marker.line.width + 2) * k)) | 1;
    QImage sprite(extent, extent, QImage::Format_ARGB32_Premultiplied);
    sprite.fill(Qt::transparent);
    {
      QPainter sprite_painter(&sprite);
      sprite_painter.setRenderHint(QPainter::Antialiasing, true);
      sprite_painter.translate(extent / 2.0, extent / 2.0);
      sprite_painter.scale(k, k);
      SeriesDrawing one = series;
      one.points = {{1, 1.0}};
      Layout unit = layout;
      unit.x_dates = false;
      unit.plot = QRectF(-1, -1, 2, 2);
      unit.x.scale.minimum = 0;
      unit.x.scale.maximum = 2;
      unit.y.scale.minimum = 0;
      unit.y.scale.maximum = 2;
      DrawMarkers(sprite_painter, unit, one);
    }
    painter.save();
    painter.resetTransform();
    QPoint last(INT_MIN, INT_MIN);
    for (const PlotPoint &point : series.points) {
      if (!point.y || !std::isfinite(*point.y)) continue;
      const QPointF at(PointX(layout, point.x), MapY(layout, *point.y));
      if (!inside.contains(at)) continue;
      const QPointF device = to_device.map(at);
      const QPoint corner(static_cast<int>(std::lround(device.x() - extent / 2.0)),
                          static_cast<int>(std::lround(device.y() - extent / 2.0)));
      if (corner == last) continue; // the same marker on the same pixels changes nothing
      last = corner;
      painter.drawImage(corner, sprite);
    }
    painter.restore();
    return;
  }
  for (const PlotPoint &point : series.points) {
    if (!point.y || !std::isfinite(*point.y)) continue;
    const QPointF at(PointX(layout, point.x), MapY(layout, *point.y));
    if (!inside.contains(at)) continue;
    switch (marker.shape) {
    case MarkerShape::Circle: painter.drawEllipse(at, h, h); break;
    case MarkerShape::X:
      painter.drawLine(at + QPointF(-h, -h), at + QPointF(h, h));
      painter.drawLine(at + QPointF(-h, h), at + QPointF(h, -h));
      break;
    case MarkerShape::Plus:
      painter.drawLine(at + QPointF(-h, 0), at + QPointF(h, 0));
      painter.drawLine(at + QPointF(0, -h), at + QPointF(0, h));
      break;
    case MarkerShape::Star:
      painter.drawLine(at + QPointF(-h, -h), at + QPointF(h, h));
      painter.drawLine(at + QPointF(-h, h), at + QPointF(h, -h));
      painter.drawLine(at + QPointF(0, -h), at + QPointF(0, h));
      break;
    default: painter.drawPolygon(outline.translated(at)); break;
    }
  }
}

void DrawSeriesLine(QPainter &painter, const Layout &layout, const SeriesDrawing &series) {
  if (!series.line.visible) return;
  painter.setPen(ToPen(series.line));
  painter.setBrush(Qt::NoBrush);
  QPen pen = ToPen(series.line);
  pen.setCapStyle(Qt::RoundCap);
  painter.setPen(pen);
  QPolygonF run;
  auto flush = [&] {
    if (run.size() > 1) painter.drawPolyline(run);
    run.clear();
  };
  for (const PlotPoint &point : series.points) {
    // A blank cell breaks the line: the spreadsheet programs' default for empty cells (gaps).
    if (!point.y || !std::isfinite(*point.y) || !std::isfinite(point.x)) {
      flush();
      continue;
    }
    run << QPointF(PointX(layout, point.x), MapY(layout, *point.y));
    // Qt strokes a long, self-overlapping polyline at a cost that grows much faster than its
    // length (8000 readings: a quarter of a second); short runs joined end to end with round caps
    // look the same and cost a tenth.
    if (run.size() >= kRunLength) {
      const QPointF last = run.back();
      flush();
      run << last;
    }
  }
  flush();
}

void DrawAxes(QPainter &painter, const Layout &layout, const ChartDrawing &chart) {
  const QRectF &plot = layout.plot;
  const double x_line =
      MapY(layout, CrossingValue(chart.y_axis, layout.y.scale)); // the X axis' height
  const double y_line =
      MapX(layout, CrossingValue(chart.x_axis, layout.x.scale)); // the Y axis' place
  auto tick_span = [](TickMark mark) {
    switch (mark) {
    case TickMark::None: return std::pair{0.0, 0.0};
    case TickMark::Inside: return std::pair{-kTickLength, 0.0};
    case TickMark::Outside: return std::pair{0.0, kTickLength};
    case TickMark::Cross: return std::pair{-kTickLength, kTickLength};
    }
    return std::pair{0.0, 0.0};
  };
  if (chart.x_axis.visible) {
    const AxisDrawing &axis = chart.x_axis;
    painter.setPen(ToPen(axis.line));
    painter.drawLine(QPointF(plot.left(), x_line), QPointF(plot.right(), x_line));
    const auto [in, out] = tick_span(axis.major_tick_mark);
    std::vector<double> marks;
    if (axis.kind == AxisKind::Category) {
      for (std::size_t i = 0; i <= layout.x.scale.ticks.size(); ++i)
        marks.push_back(0.5 + static_cast<double>(i));
    } else {
      for (const AxisTick &tick : layout.x.scale.ticks)
        marks.push_back(tick.position);
    }
    if (axis.line.visible && out - in > 0) {
      for (double mark : marks)
        painter.drawLine(QPointF(MapX(layout, mark), x_line + in),
                         QPointF(MapX(layout, mark), x_line + out));
    }
    if (axis.tick_labels != TickLabelPosition::None) {
      const double base = axis.tick_labels == TickLabelPosition::Low    ? plot.bottom()
                          : axis.tick_labels == TickLabelPosition::High ? plot.top()
                                                                        : x_line;
      const bool above = axis.tick_labels == TickLabelPosition::High;
      const double height = layout.x.label_extent;
      for (const AxisTick &tick : layout.x.scale.ticks) {
        const double at = MapX(layout, tick.position);
        const double top =
            above ? base - kTickLength - kLabelGap - height : base + kTickLength + kLabelGap;
        DrawText(painter, QRectF(at - 200, top, 400, height), Qt::AlignHCenter | Qt::AlignTop,
                 tick.label, layout.x.tick_font, axis.tick_font);
      }
    }
  }
  if (chart.y_axis.visible) {
    const AxisDrawing &axis = chart.y_axis;
    painter.setPen(ToPen(axis.line));
    painter.drawLine(QPointF(y_line, plot.top()), QPointF(y_line, plot.bottom()));
    const auto [in, out] = tick_span(axis.major_tick_mark);
    if (axis.line.visible && out - in > 0) {
      for (const AxisTick &tick : layout.y.scale.ticks) {
        const double at = MapY(layout, tick.position);
        painter.drawLine(QPointF(y_line - out, at), QPointF(y_line - in, at));
      }
    }
    if (axis.tick_labels != TickLabelPosition::None) {
      const double base = axis.tick_labels == TickLabelPosition::Low    ? plot.left()
                          : axis.tick_labels == TickLabelPosition::High ? plot.right()
                                                                        : y_line;
      const bool right = axis.tick_labels == TickLabelPosition::High;
      const double height = LineHeight(layout, layout.y.tick_font);
      for (const AxisTick &tick : layout.y.scale.ticks) {
        const double at = MapY(layout, tick.position);
        const QRectF box =
            right ? QRectF(base + kTickLength + kLabelGap, at - height / 2, 400, height)
                  : QRectF(base - kTickLength - kLabelGap - 400, at - height / 2, 400, height);
        DrawText(painter, box, (right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                 tick.label, layout.y.tick_font, axis.tick_font);
      }
    }
  }
}

void DrawLegend(QPainter &painter, const Layout &layout, const ChartDrawing &chart) {
  if (!chart.legend || chart.series.empty()) return;
  const double line = LineHeight(layout, layout.legend_font);
  const bool vertical = chart.legend_position == LegendPosition::Right ||
                        chart.legend_position == LegendPosition::Left;
  QPointF at = layout.legend_box.topLeft() + QPointF(6, 4);
  for (const SeriesDrawing &series : chart.series) {
    const double middle = at.y() + line / 2;
    painter.setPen(ToPen(series.line));
    if (series.line.visible)
      painter.drawLine(QPointF(at.x(), middle), QPointF(at.x() + kLegendSample, middle));
    if (series.marker.shape != MarkerShape::None) {
      SeriesDrawing sample = series;
      sample.points.clear();
      // One marker in the middle of the sample line, drawn through the same code as the plot's.
      Layout marker_layout = layout;
      marker_layout.x_dates = false;
      marker_layout.plot = QRectF(at.x(), at.y(), kLegendSample, line);
      marker_layout.x.scale.minimum = 0;
      marker_layout.x.scale.maximum = 2;
      marker_layout.y.scale.minimum = 0;
      marker_layout.y.scale.maximum = 2;
      sample.points.push_back({1, 1});
      DrawMarkers(painter, marker_layout, sample);
    }
    const double text_width = TextWidth(layout, layout.legend_font, ToText(series.name));
    DrawText(painter, QRectF(at.x() + kLegendSample + 4, at.y(), text_width + 2, line),
             Qt::AlignLeft | Qt::AlignVCenter, series.name, layout.legend_font, chart.legend_font);
    if (vertical)
      at.ry() += line;
    else
      at.rx() += kLegendSample + 4 + text_width + 10;
  }
}

double DeviceDpi(QPainter &painter) {
  const QPaintDevice *device = painter.device();
  return device && device->logicalDpiX() > 0 ? device->logicalDpiX() : 96.0;
}

} // namespace

QRectF PlotRectangle(QPainter &painter, const QRectF &target, const ChartDrawing &chart) {
  const double dpi = DeviceDpi(painter);
  const double k = dpi / 72.0;
  const Layout layout =
      ComputeLayout(target.width() / k, target.height() / k, dpi, painter.device(), chart);
  return QRectF(target.left() + layout.plot.left() * k, target.top() + layout.plot.top() * k,
                layout.plot.width() * k, layout.plot.height() * k);
}

std::vector<std::string> PaintChart(QPainter &painter, const QRectF &target,
                                    const ChartDrawing &chart) {
  const double dpi = DeviceDpi(painter);
  const double k = dpi / 72.0;
  const Layout layout =
      ComputeLayout(target.width() / k, target.height() / k, dpi, painter.device(), chart);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.translate(target.topLeft());
  painter.scale(k, k);
  const QRectF whole(0, 0, layout.width, layout.height);

  // The chart area, then the plot area's fill, its gridlines, border, the series and the axes on
  // top: the spreadsheet programs' order.
  painter.setPen(Qt::NoPen);
  painter.setBrush(ToBrush(chart.chart_fill));
  painter.drawRect(whole);
  const QRectF &plot = layout.plot;
  painter.setBrush(ToBrush(chart.plot_fill));
  painter.drawRect(plot);
  painter.setBrush(Qt::NoBrush);
  if (chart.x_axis.major_gridlines.visible && chart.x_axis.visible) {
    painter.setPen(ToPen(chart.x_axis.major_gridlines));
    for (const AxisTick &tick : layout.x.scale.ticks) {
      const double at = MapX(layout, tick.position);
      painter.drawLine(QPointF(at, plot.top()), QPointF(at, plot.bottom()));
    }
  }
  if (chart.y_axis.major_gridlines.visible && chart.y_axis.visible) {
    painter.setPen(ToPen(chart.y_axis.major_gridlines));
    for (const AxisTick &tick : layout.y.scale.ticks) {
      const double at = MapY(layout, tick.position);
      painter.drawLine(QPointF(plot.left(), at), QPointF(plot.right(), at));
    }
  }
  if (chart.plot_border.visible) {
    painter.setPen(ToPen(chart.plot_border));
    painter.drawRect(plot);
  }
  painter.save();
  painter.setClipRect(plot.adjusted(-0.5, -0.5, 0.5, 0.5));
  for (const SeriesDrawing &series : chart.series)
    DrawSeriesLine(painter, layout, series);
  painter.restore();
  for (const SeriesDrawing &series : chart.series)
    DrawMarkers(painter, layout, series);
  DrawAxes(painter, layout, chart);

  if (!chart.title.text.empty()) {
    DrawText(painter, layout.title_box, Qt::AlignHCenter | Qt::AlignTop, chart.title.text,
             layout.title_font, chart.title.font);
  }
  if (!layout.x_title_box.isEmpty()) {
    // Centred under the plot area, as the spreadsheet programs place it.
    QRectF box = layout.x_title_box;
    box.setLeft(plot.left());
    box.setRight(plot.right());
    DrawText(painter, box, Qt::AlignHCenter | Qt::AlignBottom, chart.x_axis.title.text,
             layout.x.title_font, chart.x_axis.title.font);
  }
  if (!layout.y_title_box.isEmpty()) {
    const QRectF box = layout.y_title_box;
    if (chart.y_axis.title_rotated) {
      painter.save();
      painter.translate(box.left(), plot.center().y());
      painter.rotate(-90);
      DrawText(painter, QRectF(-plot.height() / 2, 0, plot.height(), box.width()),
               Qt::AlignHCenter | Qt::AlignTop, chart.y_axis.title.text, layout.y.title_font,
               chart.y_axis.title.font);
      painter.restore();
    } else {
      DrawText(painter, QRectF(box.left(), plot.top(), box.width(), plot.height()),
               Qt::AlignLeft | Qt::AlignVCenter, chart.y_axis.title.text, layout.y.title_font,
               chart.y_axis.title.font);
    }
  }
  DrawLegend(painter, layout, chart);
  if (chart.chart_border.visible) {
    painter.setPen(ToPen(chart.chart_border));
    painter.setBrush(Qt::NoBrush);
    const double inset = chart.chart_border.width / 2;
    painter.drawRect(whole.adjusted(inset, inset, -inset, -inset));
  }
  painter.restore();

  std::vector<std::string> not_drawn = chart.not_drawn;
  not_drawn.insert(not_drawn.end(), layout.not_drawn.begin(), layout.not_drawn.end());
  return not_drawn;
}

} // namespace trevallo::render
