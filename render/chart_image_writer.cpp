#include "chart_image_writer.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "chart_painter.h"
#include "staged_files.h"

namespace trevallo::render {

std::vector<std::string> WriteChartImage(const ChartDrawing &chart, const std::string &path,
                                         ImageFormat format, const ImageSize &size) {
  const QString file = QString::fromStdString(path);
  const QRectF target(0, 0, size.width, size.height);
  std::vector<std::string> not_drawn;
  switch (format) {
  case ImageFormat::Png: {
    QImage image(size.width, size.height, QImage::Format_ARGB32_Premultiplied);
    const int dots_per_meter = static_cast<int>(size.dpi / 0.0254 + 0.5);
    image.setDotsPerMeterX(dots_per_meter);
    image.setDotsPerMeterY(dots_per_meter);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      not_drawn = PaintChart(painter, target, chart);
    }
    if (!image.save(file, "PNG")) throw OutputError(path, "无法写入图片 " + path);
    break;
  }
  case ImageFormat::Svg: {
    QSvgGenerator generator;
    generator.setFileName(file);
    generator.setSize(QSize(size.width, size.height));
    generator.setViewBox(target);
    generator.setResolution(size.dpi);
    generator.setTitle(QString::fromStdString(chart.title.text));
    QPainter painter;
    if (!painter.begin(&generator)) throw OutputError(path, "无法写入图片 " + path);
    not_drawn = PaintChart(painter, target, chart);
    if (!painter.end()) throw OutputError(path, "无法写入图片 " + path);
    break;
  }
  case ImageFormat::Pdf: {
    QPdfWriter writer(file);
    writer.setResolution(size.dpi);
    writer.setPageSize(QPageSize(
        QSizeF(size.width * 72.0 / size.dpi, size.height * 72.0 / size.dpi), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(QString::fromStdString(chart.title.text));
    QPainter painter;
    if (!painter.begin(&writer)) throw OutputError(path, "无法写入文件 " + path);
    not_drawn = PaintChart(painter, QRectF(0, 0, writer.width(), writer.height()), chart);
    if (!painter.end()) throw OutputError(path, "无法写入文件 " + path);
    break;
  }
  }
  return not_drawn;
}

} // namespace trevallo::render
