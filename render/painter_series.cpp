// The series in the plot area: areas, then columns, then lines (straight or smoothed) with their
// markers, and the values as data labels; every position from the layout's scales and stacks.
#include <algorithm>
#include <climits>
#include <cmath>

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "chart_painting.h"
#include "number_format_text.h"

namespace trevallo::render::painting {

namespace {

constexpr qsizetype kRunLength = 64;

// The columns of one axis group stand side by side: each clustered series in a slot of its own,
// the series of a stack in one slot together.
struct ColumnSlots {
  std::vector<int> slot; // by series; -1 for a series of no columns
  int count[2] = {0, 0}; // columns on the primary and the secondary axes
};

ColumnSlots SlotsOf(const ChartDrawing &chart) {
  ColumnSlots columns;
  int stack_slot[2] = {-1, -1};
  for (const SeriesDrawing &series : chart.series) {
    if (series.kind != PlotKind::Column) {
      columns.slot.push_back(-1);
      continue;
    }
    const int group = series.secondary ? 1 : 0;
    const bool stacked =
        series.stacking == Stacking::Stacked || series.stacking == Stacking::PercentStacked;
    if (stacked && stack_slot[group] >= 0) {
      columns.slot.push_back(stack_slot[group]);
      continue;
    }
    columns.slot.push_back(columns.count[group]);
    if (stacked) stack_slot[group] = columns.count[group];
    ++columns.count[group];
  }
  return columns;
}

// Where the columns and areas of a value axis grow from: where the X axis crosses it.
double BaseValue(const AxisLayout &axis) { return CrossingValue(*axis.axis, axis.scale); }

// A point where a logarithmic axis cannot show its value (a stack's zero base) lies at the
// axis' minimum.
QPointF PlotAtOrBase(const Layout &layout, const SeriesDrawing &series, double x, double value) {
  QPointF at = PlotAt(layout, series, x, value);
  if (layout.horizontal && !std::isfinite(at.x())) at.setX(layout.plot.left());
  if (!layout.horizontal && !std::isfinite(at.y())) at.setY(layout.plot.bottom());
  return at;
}

// A column's rectangle, from its base to its top.
std::optional<QRectF> ColumnRect(const Layout &layout, const ChartDrawing &chart,
                                 const ColumnSlots &columns, std::size_t s, std::size_t i) {
  const SeriesDrawing &series = chart.series[s];
  const auto &span = layout.spans[s][i];
  if (!span || !series.points[i].y) return std::nullopt;
  const AxisLayout &axis = ValueAxisOf(layout, series);
  const double x = series.points[i].x;
  const Span across = ColumnSpan(0, columns.slot[s], columns.count[series.secondary ? 1 : 0],
                                 chart.gap_width, chart.overlap);
  const double unit = layout.column_unit;
  // The lowest of a stack and a column of its own grow from where the X axis crosses.
  const double base = span->from == 0 ? BaseValue(axis) : span->from;
  QPointF corner0 = PlotAtOrBase(layout, series, x + across.from * unit, base);
  QPointF corner1 = PlotAtOrBase(layout, series, x + across.to * unit, span->to);
  if (layout.x_dates) {
    // A date's columns stand around the start of its period.
    const double middle = PointX(layout, x);
    const double per_day = layout.plot.width() / (layout.x.scale.maximum - layout.x.scale.minimum);
    corner0.setX(middle + across.from * unit * per_day);
    corner1.setX(middle + across.to * unit * per_day);
  }
  const double x0 = corner0.x(), x1 = corner1.x(), y0 = corner0.y(), y1 = corner1.y();
  if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1))
    return std::nullopt;
  return QRectF(QPointF(std::min(x0, x1), std::min(y0, y1)),
                QPointF(std::max(x0, x1), std::max(y0, y1)));
}

// The top of each point: a line's point, a column's top middle; nullopt where none is drawn.
std::vector<std::optional<QPointF>> TopsOf(const Layout &layout, const ChartDrawing &chart,
                                           const ColumnSlots &columns, std::size_t s) {
  const SeriesDrawing &series = chart.series[s];
  std::vector<std::optional<QPointF>> tops(series.points.size());
  for (std::size_t i = 0; i < series.points.size(); ++i) {
    const auto &span = layout.spans[s][i];
    if (!span || !std::isfinite(series.points[i].x)) continue;
    if (series.kind == PlotKind::Column) {
      const auto rect = ColumnRect(layout, chart, columns, s, i);
      if (!rect) continue;
      const bool below = (span->to < 0) != (layout.horizontal ? layout.x : layout.y).scale.reversed;
      if (layout.horizontal)
        tops[i] = QPointF(below ? rect->left() : rect->right(), rect->center().y());
      else
        tops[i] = QPointF(rect->center().x(), below ? rect->bottom() : rect->top());
      continue;
    }
    const bool stacked =
        series.stacking == Stacking::Stacked || series.stacking == Stacking::PercentStacked;
    if (!stacked && !series.points[i].y) continue;
    const QPointF at = PlotAt(layout, series, series.points[i].x, span->to);
    if (std::isfinite(at.x()) && std::isfinite(at.y())) tops[i] = at;
  }
  return tops;
}

void DrawColumns(QPainter &painter, const Layout &layout, const ChartDrawing &chart,
                 const ColumnSlots &columns, std::size_t s) {
  const SeriesDrawing &series = chart.series[s];
  painter.setPen(ToPen(series.line));
  painter.setBrush(ToBrush(series.fill));
  for (std::size_t i = 0; i < series.points.size(); ++i)
    if (const auto rect = ColumnRect(layout, chart, columns, s, i)) painter.drawRect(*rect);
}

// An area: its tops left to right, then its bases back; a blank is a zero.
void DrawArea(QPainter &painter, const Layout &layout, const ChartDrawing &chart, std::size_t s) {
  const SeriesDrawing &series = chart.series[s];
  const AxisLayout &axis = ValueAxisOf(layout, series);
  const double base = BaseValue(axis);
  QPolygonF tops, bases;
  for (std::size_t i = 0; i < series.points.size(); ++i) {
    const double x = series.points[i].x;
    if (!std::isfinite(PlotAt(layout, series, x, base).x())) continue;
    const auto &span = layout.spans[s][i];
    const double top = span ? span->to : base;
    const double bottom = span && span->from != 0 ? span->from : base;
    tops << PlotAtOrBase(layout, series, x, top);
    bases.prepend(PlotAtOrBase(layout, series, x, bottom));
  }
  if (tops.size() < 2) return;
  painter.setPen(ToPen(series.line));
  painter.setBrush(ToBrush(series.fill));
  painter.drawPolygon(tops + bases);
}

void StrokeRun(QPainter &painter, const QPolygonF &run, bool smooth) {
  if (run.size() < 2) return;
  if (!smooth || run.size() < 3) {
    painter.drawPolyline(run);
    return;
  }
  std::vector<Point> points;
  for (const QPointF &at : run)
    points.push_back({at.x(), at.y()});
  QPainterPath path(run.front());
  for (const CubicPiece &piece : SmoothPieces(points))
    path.cubicTo(QPointF(piece.control1.x, piece.control1.y),
                 QPointF(piece.control2.x, piece.control2.y), QPointF(piece.to.x, piece.to.y));
  painter.drawPath(path);
}

void DrawLine(QPainter &painter, const SeriesDrawing &series,
              const std::vector<std::optional<QPointF>> &tops) {
  if (!series.line.visible) return;
  QPen pen = ToPen(series.line);
  pen.setCapStyle(Qt::RoundCap);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  QPolygonF run;
  const auto flush = [&] {
    StrokeRun(painter, run, series.smooth);
    run.clear();
  };
  for (const auto &top : tops) {
    // A blank cell breaks the line: the spreadsheet programs' default for empty cells (gaps).
    if (!top) {
      flush();
      continue;
    }
    run << *top;
    // Qt strokes a long, self-overlapping polyline at a cost that grows much faster than its
    // length (8000 readings: a quarter of a second); short runs joined end to end with round caps
    // look the same and cost a tenth. A smoothed line is one path: its pieces need their
    // neighbours.
    if (!series.smooth && run.size() >= kRunLength) {
      const QPointF last = run.back();
      flush();
      run << last;
    }
  }
  flush();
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

void DrawOneMarker(QPainter &painter, const MarkerStyle &marker, QPointF at) {
  const double h = std::clamp(marker.size, 2.0, 72.0) / 2;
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
  default: painter.drawPolygon(MarkerOutline(marker.shape, 2 * h).translated(at)); break;
  }
}

} // namespace

void DrawMarkers(QPainter &painter, const Layout &, const SeriesDrawing &series,
                 const std::vector<QPointF> &at) {
  const MarkerStyle &marker = series.marker;
  if (marker.shape == MarkerShape::None) return;
  painter.setPen(ToPen(marker.line));
  painter.setBrush(ToBrush(marker.fill));
  const double size = std::clamp(marker.size, 2.0, 72.0);
  // On a picture of pixels every marker is the same small picture: drawn once, then copied to
  // each point (thousands of readings would otherwise cost a polygon fill each). Vector
  // surfaces (SVG, PDF) get every marker as a shape.
  const QTransform to_device = painter.transform();
  const bool raster = painter.paintEngine() &&
                      painter.paintEngine()->type() == QPaintEngine::Raster &&
                      to_device.type() <= QTransform::TxScale && at.size() > 16;
  if (!raster) {
    for (const QPointF &point : at)
      DrawOneMarker(painter, marker, point);
    return;
  }
  const double k = to_device.m11();
  const int extent = static_cast<int>(std::ceil((size + marker.line.width + 2) * k)) | 1;
  QImage sprite(extent, extent, QImage::Format_ARGB32_Premultiplied);
  sprite.fill(Qt::transparent);
  {
    QPainter sprite_painter(&sprite);
    sprite_painter.setRenderHint(QPainter::Antialiasing, true);
    sprite_painter.translate(extent / 2.0, extent / 2.0);
    sprite_painter.scale(k, k);
    sprite_painter.setPen(ToPen(marker.line));
    sprite_painter.setBrush(ToBrush(marker.fill));
    DrawOneMarker(sprite_painter, marker, QPointF(0, 0));
  }
  painter.save();
  painter.resetTransform();
  QPoint last(INT_MIN, INT_MIN);
  for (const QPointF &point : at) {
    const QPointF device = to_device.map(point);
    const QPoint corner(static_cast<int>(std::lround(device.x() - extent / 2.0)),
                        static_cast<int>(std::lround(device.y() - extent / 2.0)));
    if (corner == last) continue; // the same marker on the same pixels changes nothing
    last = corner;
    painter.drawImage(corner, sprite);
  }
  painter.restore();
}

void DrawSeries(QPainter &painter, const Layout &layout, const ChartDrawing &chart) {
  const ColumnSlots columns = SlotsOf(chart);
  painter.save();
  painter.setClipRect(layout.plot.adjusted(-0.5, -0.5, 0.5, 0.5));
  for (PlotKind kind : {PlotKind::Area, PlotKind::Column, PlotKind::Line}) {
    for (std::size_t s = 0; s < chart.series.size(); ++s) {
      if (chart.series[s].kind != kind) continue;
      if (kind == PlotKind::Area) DrawArea(painter, layout, chart, s);
      if (kind == PlotKind::Column) DrawColumns(painter, layout, chart, columns, s);
      if (kind == PlotKind::Line)
        DrawLine(painter, chart.series[s], TopsOf(layout, chart, columns, s));
    }
  }
  painter.restore();
  // Markers outside the plot area are not drawn, as in the spreadsheet programs.
  const QRectF inside = layout.plot.adjusted(-0.01, -0.01, 0.01, 0.01);
  for (std::size_t s = 0; s < chart.series.size(); ++s) {
    const SeriesDrawing &series = chart.series[s];
    if (series.kind != PlotKind::Line || series.marker.shape == MarkerShape::None) continue;
    std::vector<QPointF> at;
    for (const auto &top : TopsOf(layout, chart, columns, s))
      if (top && inside.contains(*top)) at.push_back(*top);
    DrawMarkers(painter, layout, series, at);
  }
}

void DrawDataLabels(QPainter &painter, const Layout &layout, const ChartDrawing &chart) {
  const ColumnSlots columns = SlotsOf(chart);
  const QRectF inside = layout.plot.adjusted(-0.01, -0.01, 0.01, 0.01);
  for (std::size_t s = 0; s < chart.series.size(); ++s) {
    const SeriesDrawing &series = chart.series[s];
    if (!series.labels.values) continue;
    const NumberFormatText format(series.labels.number_format, chart.date1904);
    const QFont &font = layout.label_fonts[s];
    const double height = LineHeight(layout, font);
    const auto tops = TopsOf(layout, chart, columns, s);
    for (std::size_t i = 0; i < tops.size(); ++i) {
      if (!tops[i] || !inside.contains(*tops[i]) || !series.points[i].y) continue;
      const double gap = series.kind == PlotKind::Line ? series.marker.size / 2 + 2 : 2;
      const std::string text = format.Format(*series.points[i].y);
      if (layout.horizontal) // beyond the bar's end
        DrawText(painter, QRectF(tops[i]->x() + gap, tops[i]->y() - height / 2, 400, height),
                 Qt::AlignLeft | Qt::AlignVCenter, text, font, series.labels.font);
      else
        DrawText(painter, QRectF(tops[i]->x() - 200, tops[i]->y() - gap - height, 400, height),
                 Qt::AlignHCenter | Qt::AlignBottom, text, font, series.labels.font);
    }
  }
}

} // namespace trevallo::render::painting
