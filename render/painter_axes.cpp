// The gridlines under the series, and the axes over them: their lines, major and minor tick
// marks, tick labels (level or turned, every n-th on a category axis) and the display unit.
#include <cmath>

#include <QPainter>

#include "chart_painting.h"

namespace trevallo::render::painting {

namespace {

std::pair<double, double> TickSpan(TickMark mark, double length) {
  switch (mark) {
  case TickMark::None: return {0.0, 0.0};
  case TickMark::Inside: return {-length, 0.0};
  case TickMark::Outside: return {0.0, length};
  case TickMark::Cross: return {-length, length};
  }
  return {0.0, 0.0};
}

// Where the X axis' major marks lie: between the categories on a category axis (every n-th),
// at the ticks otherwise.
std::vector<double> MajorMarks(const AxisLayout &axis) {
  std::vector<double> marks;
  if (axis.axis->kind == AxisKind::Category && axis.scale.minimum == 0.5) {
    for (std::size_t i = 0; i <= axis.scale.ticks.size(); ++i)
      if (EveryNth(i, axis.axis->tick_mark_skip) || i == axis.scale.ticks.size())
        marks.push_back(0.5 + static_cast<double>(i));
  } else {
    for (std::size_t i = 0; i < axis.scale.ticks.size(); ++i)
      if (axis.axis->kind != AxisKind::Category || EveryNth(i, axis.axis->tick_mark_skip))
        marks.push_back(axis.scale.ticks[i].position);
  }
  return marks;
}

void VerticalLines(QPainter &painter, const Layout &layout, const LineStyle &style,
                   const std::vector<double> &xs) {
  if (!style.visible) return;
  painter.setPen(CrispPen(style, layout));
  const QRectF &plot = layout.plot;
  for (double x : xs) {
    const double at = MapX(layout, x);
    if (!std::isfinite(at)) continue;
    const double snapped = SnapX(layout, at, style.width);
    painter.drawLine(QPointF(snapped, plot.top()), QPointF(snapped, plot.bottom()));
  }
}

void HorizontalLines(QPainter &painter, const Layout &layout, const AxisLayout &axis,
                     const LineStyle &style, const std::vector<double> &ys) {
  if (!style.visible) return;
  painter.setPen(CrispPen(style, layout));
  const QRectF &plot = layout.plot;
  for (double y : ys) {
    const double at = MapY(layout, axis, y);
    if (!std::isfinite(at)) continue;
    const double snapped = SnapY(layout, at, style.width);
    painter.drawLine(QPointF(plot.left(), snapped), QPointF(plot.right(), snapped));
  }
}

std::vector<double> Positions(const std::vector<AxisTick> &ticks) {
  std::vector<double> positions;
  for (const AxisTick &tick : ticks)
    positions.push_back(tick.position);
  return positions;
}

// A label turned by `degrees` hanging from `anchor`: a label turned against the clock ends at
// it, one turned with the clock starts at it, as the spreadsheet programs hang them.
void DrawTurnedLabel(QPainter &painter, QPointF anchor, double degrees, bool above,
                     const std::string &text, const QFont &font, const FontStyle &style) {
  painter.save();
  painter.translate(anchor);
  painter.rotate(degrees);
  const bool ends_here = (degrees < 0) != above;
  const double height = 400;
  const QRectF box =
      ends_here ? QRectF(-800, -height / 2, 800, height) : QRectF(0, -height / 2, 800, height);
  DrawText(painter, box, (ends_here ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, text,
           font, style);
  painter.restore();
}

void DrawXAxis(QPainter &painter, const Layout &layout) {
  const AxisLayout &x = layout.x;
  const AxisDrawing &axis = *x.axis;
  const QRectF &plot = layout.plot;
  const double x_line = SnapY(layout, x.line, axis.line.width);
  painter.setPen(CrispPen(axis.line, layout));
  if (axis.line.visible)
    painter.drawLine(QPointF(plot.left(), x_line), QPointF(plot.right(), x_line));
  // Marks point away from the plot: down under it, up over it.
  const double away = layout.x_labels_above ? -1 : 1;
  const auto draw_marks = [&](const std::vector<double> &marks, TickMark mark, double length) {
    const auto [in, out] = TickSpan(mark, length);
    if (!axis.line.visible || out - in <= 0) return;
    for (double value : marks) {
      const double at = MapX(layout, value);
      if (!std::isfinite(at)) continue;
      const double snapped = SnapX(layout, at, axis.line.width);
      painter.drawLine(QPointF(snapped, x_line + away * in), QPointF(snapped, x_line + away * out));
    }
  };
  draw_marks(MajorMarks(x), axis.major_tick_mark, kTickLength);
  draw_marks(x.scale.minor, axis.minor_tick_mark, kMinorTickLength);
  const double degrees = axis.tick_label_rotation;
  for (const PlacedLabel &label : x.labels) {
    if (degrees == 0)
      DrawText(painter, label.box, label.flags, label.text, x.tick_font, axis.tick_font);
    else
      DrawTurnedLabel(painter, label.anchor, degrees, layout.x_labels_above, label.text,
                      x.tick_font, axis.tick_font);
  }
}

// A value axis: the primary one where the X axis crosses it, the secondary one at the right.
void DrawValueAxis(QPainter &painter, const Layout &layout, const AxisLayout &y, bool secondary) {
  const AxisDrawing &axis = *y.axis;
  const QRectF &plot = layout.plot;
  const double y_line = SnapX(layout, y.line, axis.line.width);
  painter.setPen(CrispPen(axis.line, layout));
  if (axis.line.visible)
    painter.drawLine(QPointF(y_line, plot.top()), QPointF(y_line, plot.bottom()));
  const bool right =
      secondary || layout.y_labels_right || axis.tick_labels == TickLabelPosition::High;
  const double away = secondary || layout.y_labels_right ? 1 : -1;
  const auto draw_marks = [&](const std::vector<double> &marks, TickMark mark, double length) {
    const auto [in, out] = TickSpan(mark, length);
    if (!axis.line.visible || out - in <= 0) return;
    for (double value : marks) {
      const double at = MapY(layout, y, value);
      if (!std::isfinite(at)) continue;
      const double snapped = SnapY(layout, at, axis.line.width);
      painter.drawLine(QPointF(y_line + away * in, snapped), QPointF(y_line + away * out, snapped));
    }
  };
  // A category axis up the side (bars lying down) marks between its categories.
  draw_marks(axis.kind == AxisKind::Category ? MajorMarks(y) : Positions(y.scale.ticks),
             axis.major_tick_mark, kTickLength);
  draw_marks(y.scale.minor, axis.minor_tick_mark, kMinorTickLength);
  for (const PlacedLabel &label : y.labels)
    DrawText(painter, label.box, label.flags, label.text, y.tick_font, axis.tick_font);
  // The display unit over the labels.
  const double base = y.line;
  const double height = LineHeight(layout, y.tick_font);
  if (!axis.display_unit_label.empty() && axis.tick_labels != TickLabelPosition::None) {
    const QRectF box = right ? QRectF(base, plot.top() - height - 1, 400, height)
                             : QRectF(base - 400, plot.top() - height - 1, 400, height);
    DrawText(painter, box, (right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignBottom,
             axis.display_unit_label, y.tick_font, axis.tick_font);
  }
}

} // namespace

void DrawGridlines(QPainter &painter, const Layout &layout) {
  if (layout.x.shown()) {
    VerticalLines(painter, layout, layout.x.axis->minor_gridlines, layout.x.scale.minor);
    VerticalLines(painter, layout, layout.x.axis->major_gridlines,
                  layout.x.axis->kind == AxisKind::Category ? MajorMarks(layout.x)
                                                            : Positions(layout.x.scale.ticks));
  }
  for (const AxisLayout *y : {&layout.y, &layout.y2}) {
    if (!y->shown()) continue;
    HorizontalLines(painter, layout, *y, y->axis->minor_gridlines, y->scale.minor);
    HorizontalLines(painter, layout, *y, y->axis->major_gridlines,
                    y->axis->kind == AxisKind::Category ? MajorMarks(*y)
                                                        : Positions(y->scale.ticks));
  }
}

void DrawAxes(QPainter &painter, const Layout &layout) {
  if (layout.x.shown()) DrawXAxis(painter, layout);
  if (layout.y.shown()) DrawValueAxis(painter, layout, layout.y, false);
  if (layout.y2.shown()) DrawValueAxis(painter, layout, layout.y2, true);
}

} // namespace trevallo::render::painting
