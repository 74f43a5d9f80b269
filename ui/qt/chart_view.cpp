#include "chart_view.h"

#include <QPainter>
#include <QPicture>

#include "render/chart_painter.h"

namespace trevallo::ui::qt {

ChartView::ChartView(render::ChartDrawing chart, QWidget *parent)
    : QWidget(parent), chart_(std::move(chart)) {
  setMinimumSize(200, 150);
  // Recorded, not rasterised: only the renderer's list of what it left out is wanted here.
  QPicture dry_run;
  QPainter painter(&dry_run);
  not_drawn_ = render::PaintChart(painter, QRectF(0, 0, 800, 500), chart_);
}

void ChartView::paintEvent(QPaintEvent *) {
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = (QSizeF(size()) * ratio).toSize();
  if (drawn_.size() != pixels || drawn_.devicePixelRatioF() != ratio) {
    drawn_ = QPixmap(pixels);
    drawn_.setDevicePixelRatio(ratio);
    drawn_.fill(Qt::white);
    QPainter painter(&drawn_);
    render::PaintChart(painter, QRectF(QPointF(0, 0), QSizeF(size())), chart_);
  }
  QPainter(this).drawPixmap(0, 0, drawn_);
}

} // namespace trevallo::ui::qt
