// Draws the sample chart with the Qt painter into the reference picture the Windows painter's
// test compares with: make_reference OUT.png. With --check REFERENCE.png it draws the chart
// afresh and fails when the committed reference's series lies more than 2 px from the Qt
// painter's today (the reference is then stale: draw it again). Run offscreen
// (QT_QPA_PLATFORM=offscreen).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "render/chart_painter.h"
#include "sample_chart.h"

namespace {

using namespace trevallo::render;

QImage Draw() {
  QImage image(sample::kWidth, sample::kHeight, QImage::Format_ARGB32);
  image.setDotsPerMeterX(3780); // 96 dpi
  image.setDotsPerMeterY(3780);
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintChart(painter, QRectF(0, 0, sample::kWidth, sample::kHeight), sample::SampleChart());
  return image;
}

// The series' red, as the Windows test tells it.
bool IsSeries(const QImage &image, int x, int y) {
  const QColor color = image.pixelColor(x, y);
  return color.red() > 130 && color.green() < 90 && color.blue() < 90;
}

// Series pixels of `from` without one of `to` within 2 px.
int Distant(const QImage &from, const QImage &to) {
  int distant = 0;
  for (int y = 0; y < from.height(); ++y)
    for (int x = 0; x < from.width(); ++x) {
      if (!IsSeries(from, x, y)) continue;
      bool close_by = false;
      for (int v = std::max(0, y - 2); v <= std::min(to.height() - 1, y + 2) && !close_by; ++v)
        for (int u = std::max(0, x - 2); u <= std::min(to.width() - 1, x + 2) && !close_by; ++u)
          close_by = IsSeries(to, u, v);
      distant += close_by ? 0 : 1;
    }
  return distant;
}

} // namespace

int main(int argc, char **argv) {
  const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
  if (argc != 2 && !check) {
    std::fprintf(stderr, "usage: %s OUT.png | --check REFERENCE.png\n", argv[0]);
    return 2;
  }
  QGuiApplication application(argc, argv);
  const QImage image = Draw();
  const QString file = QString::fromLocal8Bit(argv[argc - 1]);
  if (check) {
    const QImage reference(file);
    if (reference.size() != image.size()) {
      std::fprintf(stderr, "%s: not a %dx%d picture\n", argv[2], image.width(), image.height());
      return 1;
    }
    const int distant = Distant(image, reference) + Distant(reference, image);
    if (distant == 0) return 0;
    std::fprintf(stderr, "%s: %d series pixels more than 2 px apart: draw it again\n", argv[2],
                 distant);
    return 1;
  }
  if (!image.save(file, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
