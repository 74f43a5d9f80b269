// A chart written as a PNG comes out at the size asked, its points scaled by the resolution asked:
// a line of 6 points is 8 pixels at 96 dpi and 16 at 192.
#include "render/chart_image_writer.h"

#include <cstdlib>

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace trevallo::render {
namespace {

constexpr Rgb kSeries{0xC0, 0x00, 0x00};

ChartDrawing LevelLine(double width) {
  ChartDrawing chart;
  chart.x_axis.kind = AxisKind::Value;
  chart.x_axis.minimum = 0;
  chart.x_axis.maximum = 6;
  chart.y_axis.minimum = 0;
  chart.y_axis.maximum = 6;
  SeriesDrawing series;
  series.line = LineStyle{true, kSeries, width, Dash::Solid};
  series.points = {{0.5, 3.0}, {5.5, 3.0}};
  chart.series.push_back(series);
  return chart;
}

int SeriesPixelsInColumn(const QImage &image, int x) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    const QColor color = image.pixelColor(x, y);
    count += std::abs(color.red() - kSeries.red) <= 60 &&
                     std::abs(color.green() - kSeries.green) <= 60 &&
                     std::abs(color.blue() - kSeries.blue) <= 60
                 ? 1
                 : 0;
  }
  return count;
}

TEST(ChartImageWriter, APictureHasTheSizeAskedAndItsPointsAtTheResolutionAsked) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  struct Case {
    int width, height, dpi;
    double pixels;
  };
  for (const Case &c : {Case{600, 400, 96, 8}, Case{600, 400, 192, 16}, Case{300, 500, 72, 6}}) {
    const std::string path = folder.filePath("chart.png").toStdString();
    EXPECT_TRUE(
        WriteChartImage(LevelLine(6), path, ImageFormat::Png, {c.width, c.height, c.dpi}).empty());
    const QImage image(QString::fromStdString(path));
    ASSERT_FALSE(image.isNull()) << c.dpi;
    EXPECT_EQ(image.width(), c.width) << c.dpi;
    EXPECT_EQ(image.height(), c.height) << c.dpi;
    EXPECT_NEAR(SeriesPixelsInColumn(image, c.width / 2), c.pixels, 1) << c.dpi;
  }
}

TEST(ChartImageWriter, AFolderThatCannotBeWrittenIsAnOutputError) {
  EXPECT_THROW(WriteChartImage(LevelLine(1), "/nonexistent-folder/chart.png", ImageFormat::Png, {}),
               OutputError);
}

} // namespace
} // namespace trevallo::render
