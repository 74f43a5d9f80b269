#include "chart_image_writer.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "chart_painter.h"
#include "png_writer.h"
#include "staged_files.h"

namespace trevallo::render {

std::vector<std::string> WriteChartImage(const ChartDrawing &chart, const std::string &path,
                                         ImageFormat format, const ImageSize &size) {
  const QString file = QString::fromStdString(path);
  const QRectF target(0, 0, size.width, size.height);
  std::vector<std::string> not_drawn;
  switch (format) {
  case ImageFormat::Png: {
    // Opaque: three bytes a pixel to compress, where an alpha channel would add a fourth.
    QImage image(size.width, size.height, QImage::Format_RGB32);
    const int dots_per_meter = static_cast<int>(size.dpi / 0.0254 + 0.5);
    image.setDotsPerMeterX(dots_per_meter);
    image.setDotsPerMeterY(dots_per_meter);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      not_drawn = PaintChart(painter, target, chart);
    }
    WritePng(image, path, size.png_level);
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

std::vector<std::vector<std::string>> WriteChartImages(const std::vector<ImageJob> &jobs,
                                                       ImageFormat format, const ImageSize &size) {
  // Each thread has its own painter and surface; Qt's font database is shared behind its own
  // lock and each thread gets its own font engines, so charts draw side by side unchanged.
  std::vector<std::vector<std::string>> not_drawn(jobs.size());
  std::vector<std::exception_ptr> failures(jobs.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < jobs.size(); i = next++) {
      try {
        not_drawn[i] = WriteChartImage(*jobs[i].chart, jobs[i].path, format, size);
      } catch (...) {
        failures[i] = std::current_exception();
      }
    }
  };
  const std::size_t threads =
      std::min<std::size_t>(jobs.size(), std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::jthread> pool;
  for (std::size_t t = 1; t < threads; ++t)
    pool.emplace_back(work);
  work();
  pool.clear(); // joins
  for (const std::exception_ptr &failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
  return not_drawn;
}

} // namespace trevallo::render
