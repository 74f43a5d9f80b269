// The chart's title and the axes' titles, line by line as the layout wrapped them inside the
// chart area.
#include <QPainter>

#include "chart_painting.h"

namespace trevallo::render::painting {

namespace {

void DrawLines(QPainter &painter, const Layout &layout, const QRectF &box, int flags,
               const std::vector<std::string> &lines, const QFont &font, const FontStyle &style) {
  const double line = LineHeight(layout, font);
  const double total = line * static_cast<double>(lines.size());
  double top = flags & Qt::AlignBottom    ? box.bottom() - total
               : flags & Qt::AlignVCenter ? box.center().y() - total / 2
                                          : box.top();
  const int across = flags & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter);
  for (const std::string &text : lines) {
    DrawText(painter, QRectF(box.left(), top, box.width(), line), across | Qt::AlignVCenter, text,
             font, style);
    top += line;
  }
}

// A value axis' title beside the plot: turned to read bottom to top, or level.
void DrawValueAxisTitle(QPainter &painter, const Layout &layout, const AxisLayout &axis,
                        const QRectF &box) {
  if (box.isEmpty()) return;
  const QRectF &plot = layout.plot;
  const AxisDrawing &drawing = *axis.axis;
  if (drawing.title_rotated) {
    painter.save();
    painter.translate(box.left(), plot.center().y());
    painter.rotate(-90);
    DrawLines(painter, layout, QRectF(-plot.height() / 2, 0, plot.height(), box.width()),
              Qt::AlignHCenter | Qt::AlignTop, axis.title_lines, axis.title_font,
              drawing.title.font);
    painter.restore();
  } else {
    DrawLines(painter, layout, QRectF(box.left(), plot.top(), box.width(), plot.height()),
              Qt::AlignLeft | Qt::AlignVCenter, axis.title_lines, axis.title_font,
              drawing.title.font);
  }
}

} // namespace

void DrawTitles(QPainter &painter, const Layout &layout, const ChartDrawing &chart) {
  if (!layout.title_lines.empty()) {
    DrawLines(painter, layout, layout.title_box, Qt::AlignHCenter | Qt::AlignTop,
              layout.title_lines, layout.title_font, chart.title.font);
  }
  if (!layout.x_title_box.isEmpty()) {
    // Centred under the plot area, as the spreadsheet programs place it.
    QRectF box = layout.x_title_box;
    box.setLeft(layout.plot.left());
    box.setRight(layout.plot.right());
    DrawLines(painter, layout, box, Qt::AlignHCenter | Qt::AlignBottom, layout.x.title_lines,
              layout.x.title_font, chart.x_axis.title.font);
  }
  DrawValueAxisTitle(painter, layout, layout.y, layout.y_title_box);
  if (layout.y2.axis) DrawValueAxisTitle(painter, layout, layout.y2, layout.y2_title_box);
}

} // namespace trevallo::render::painting
