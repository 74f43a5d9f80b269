#include "chart_painter.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include "chart_painting.h"

namespace trevallo::render {

namespace {

using namespace painting;

double DeviceDpi(QPainter &painter) {
  const QPaintDevice *device = painter.device();
  return device && device->logicalDpiX() > 0 ? device->logicalDpiX() : 96.0;
}

} // namespace

namespace painting {

Layout LayoutFor(QPainter &painter, const QRectF &target, const ChartDrawing &chart) {
  const double dpi = DeviceDpi(painter);
  const double k = dpi / 72.0;
  // Lines are snapped to the pixels of a picture of pixels drawn without turning.
  const QTransform to_device = painter.transform();
  PixelGrid grid;
  grid.snap = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster &&
              to_device.type() <= QTransform::TxScale;
  grid.k = k * (grid.snap ? to_device.m11() : 1);
  grid.origin = to_device.map(target.topLeft());
  return ComputeLayout(target.width() / k, target.height() / k, dpi, painter.device(), chart, grid);
}

} // namespace painting

QRectF PlotRectangle(QPainter &painter, const QRectF &target, const ChartDrawing &chart) {
  const double k = DeviceDpi(painter) / 72.0;
  const Layout layout = LayoutFor(painter, target, chart);
  return QRectF(target.left() + layout.plot.left() * k, target.top() + layout.plot.top() * k,
                layout.plot.width() * k, layout.plot.height() * k);
}

std::vector<std::string> PaintChart(QPainter &painter, const QRectF &target,
                                    const ChartDrawing &chart) {
  const double k = DeviceDpi(painter) / 72.0;
  const Layout layout = LayoutFor(painter, target, chart);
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
  DrawGridlines(painter, layout);
  if (chart.plot_border.visible) {
    const double w = chart.plot_border.width;
    painter.setPen(CrispPen(chart.plot_border, layout));
    painter.drawRect(
        QRectF(QPointF(SnapX(layout, plot.left(), w), SnapY(layout, plot.top(), w)),
               QPointF(SnapX(layout, plot.right(), w), SnapY(layout, plot.bottom(), w))));
  }
  DrawSeries(painter, layout, chart);
  DrawAxes(painter, layout);
  DrawDataLabels(painter, layout, chart);
  DrawTitles(painter, layout, chart);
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
