// The legend: an entry per series, its sample (a line with its marker, or a filled square for
// columns and areas) and its name, in a column or a row as the layout placed the box.
#include <algorithm>

#include <QPainter>

#include "chart_painting.h"

namespace trevallo::render::painting {

void DrawLegend(QPainter &painter, const Layout &layout, const ChartDrawing &chart) {
  if (!chart.legend || chart.series.empty()) return;
  const double line = LineHeight(layout, layout.legend_font);
  const bool row = chart.legend_position == LegendPosition::Top ||
                   chart.legend_position == LegendPosition::Bottom;
  QPointF at = layout.legend_box.topLeft() + QPointF(6, 4);
  // A column of bars lying down lists them top down as they lie, the last series' on top.
  std::vector<const SeriesDrawing *> entries;
  for (const SeriesDrawing &series : chart.series)
    entries.push_back(&series);
  if (chart.horizontal_bars && !row) std::reverse(entries.begin(), entries.end());
  for (const SeriesDrawing *entry : entries) {
    const SeriesDrawing &series = *entry;
    const double middle = at.y() + line / 2;
    if (series.kind == PlotKind::Line) {
      painter.setPen(ToPen(series.line));
      if (series.line.visible)
        painter.drawLine(QPointF(at.x(), middle), QPointF(at.x() + kLegendSample, middle));
      // One marker in the middle of the sample line, drawn through the same code as the plot's.
      DrawMarkers(painter, layout, series, {QPointF(at.x() + kLegendSample / 2, middle)});
    } else {
      const double side = std::min(line * 0.7, kLegendSample);
      painter.setPen(ToPen(series.line));
      painter.setBrush(ToBrush(series.fill));
      painter.drawRect(QRectF(at.x() + (kLegendSample - side) / 2, middle - side / 2, side, side));
    }
    const double text_width = TextWidth(layout, layout.legend_font, ToText(series.name));
    DrawText(painter, QRectF(at.x() + kLegendSample + 4, at.y(), text_width + 2, line),
             Qt::AlignLeft | Qt::AlignVCenter, series.name, layout.legend_font, chart.legend_font);
    if (row)
      at.rx() += kLegendSample + 4 + text_width + 10;
    else
      at.ry() += line;
  }
}

} // namespace trevallo::render::painting
