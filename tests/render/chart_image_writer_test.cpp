// A chart written as a PNG comes out at the size asked, its points scaled by the resolution asked:
// a line of 6 points is 8 pixels at 96 dpi and 16 at 192. Many charts written side by side come
// out as each written alone, and a failure among them is the first in their order.
#include "render/chart_image_writer.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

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

TEST(ChartImageWriter, APngIsOpaqueRgbWithTheResolutionAsked) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string path = folder.filePath("chart.png").toStdString();
  WriteChartImage(LevelLine(1), path, ImageFormat::Png, {300, 200, 192});
  std::ifstream file(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), {}};
  ASSERT_GT(bytes.size(), 26u);
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  EXPECT_EQ(static_cast<int>(bytes[25]), 2); // colour type 2: RGB, no alpha channel
  const QImage image(QString::fromStdString(path));
  EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 192, 0.5);
  EXPECT_NEAR(image.dotsPerMeterY() * 0.0254, 192, 0.5);
}

std::vector<QImage> Pictures(const std::vector<ImageJob> &jobs) {
  std::vector<QImage> pictures;
  for (const ImageJob &job : jobs)
    pictures.emplace_back(QString::fromStdString(job.path));
  return pictures;
}

TEST(ChartImageWriter, ChartsWrittenSideBySideComeOutAsEachWrittenAlone) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  std::vector<ChartDrawing> charts;
  for (int i = 0; i < 24; ++i) {
    charts.push_back(LevelLine(1 + i % 5));
    charts.back().title.text = "图表 " + std::to_string(i);
    charts.back().not_drawn = {"第 " + std::to_string(i) + " 张"};
  }
  std::vector<ImageJob> alone, together;
  for (std::size_t i = 0; i < charts.size(); ++i) {
    const std::string name = std::to_string(i) + ".png";
    alone.push_back(
        {&charts[i], folder.filePath("alone-" + QString::fromStdString(name)).toStdString()});
    together.push_back({&charts[i], folder.filePath(QString::fromStdString(name)).toStdString()});
    EXPECT_EQ(WriteChartImage(charts[i], alone.back().path, ImageFormat::Png, {400, 300, 96}),
              charts[i].not_drawn);
  }
  const auto not_drawn = WriteChartImages(together, ImageFormat::Png, {400, 300, 96});
  ASSERT_EQ(not_drawn.size(), charts.size());
  const std::vector<QImage> expected = Pictures(alone), drawn = Pictures(together);
  for (std::size_t i = 0; i < charts.size(); ++i) {
    EXPECT_EQ(not_drawn[i], charts[i].not_drawn) << i;
    EXPECT_FALSE(drawn[i].isNull()) << i;
    EXPECT_TRUE(drawn[i] == expected[i]) << i;
  }
}

TEST(ChartImageWriter, AmongChartsWrittenSideBySideTheFirstFailureInOrderIsThrown) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const ChartDrawing chart = LevelLine(1);
  std::vector<ImageJob> jobs;
  for (int i = 0; i < 16; ++i)
    jobs.push_back({&chart, folder.filePath(QString::number(i) + ".png").toStdString()});
  jobs[5].path = "/nonexistent-folder/5.png";
  jobs[11].path = "/nonexistent-folder/11.png";
  try {
    WriteChartImages(jobs, ImageFormat::Png, {200, 100, 96});
    FAIL() << "no OutputError";
  } catch (const OutputError &e) {
    EXPECT_EQ(e.path(), jobs[5].path);
  }
  for (int i : {0, 4, 6, 15}) // the others are written all the same
    EXPECT_FALSE(QImage(QString::fromStdString(jobs[i].path)).isNull()) << i;
}

} // namespace
} // namespace trevallo::render
