// Draws the sample chart with the Qt painter into the reference picture the Windows painter's
// test compares with: make_reference OUT.png (run offscreen: QT_QPA_PLATFORM=offscreen).
#include <cstdio>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "render/chart_painter.h"
#include "sample_chart.h"

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
    return 2;
  }
  QGuiApplication application(argc, argv);
  using namespace trevallo::render;
  QImage image(sample::kWidth, sample::kHeight, QImage::Format_ARGB32);
  image.setDotsPerMeterX(3780); // 96 dpi
  image.setDotsPerMeterY(3780);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    PaintChart(painter, QRectF(0, 0, sample::kWidth, sample::kHeight), sample::SampleChart());
  }
  if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
