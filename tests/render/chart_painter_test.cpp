// Pixel checks of a small chart: the series in its colour where its values put it, a gap at a
// blank, markers at the points, the axis lines where they cross.
#include "render/chart_painter.h"

#include <cmath>
#include <cstdlib>

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace trevallo::render {
namespace {

constexpr Rgb kSeries{0xC0, 0x00, 0x00};
constexpr Rgb kAxis{0x00, 0x00, 0xFF};
constexpr Rgb kMarkerFill{0x00, 0xA0, 0x00};

// X 0..6 by 1, Y 0..5 by 1; the X axis crosses the Y axis at 2, the Y axis crosses X at 1.
ChartDrawing SmallChart() {
  ChartDrawing chart;
  chart.x_axis.kind = AxisKind::Value;
  chart.x_axis.minimum = 0;
  chart.x_axis.maximum = 6;
  chart.x_axis.major_unit = 1;
  chart.x_axis.crosses = Crossing::At;
  chart.x_axis.crosses_at = 1;
  chart.y_axis.minimum = 0;
  chart.y_axis.maximum = 5;
  chart.y_axis.major_unit = 1;
  chart.y_axis.crosses = Crossing::At;
  chart.y_axis.crosses_at = 2;
  for (AxisDrawing *axis : {&chart.x_axis, &chart.y_axis}) {
    axis->line = LineStyle{true, kAxis, 2, Dash::Solid};
    axis->major_tick_mark = TickMark::None;
  }
  SeriesDrawing series;
  series.line = LineStyle{true, kSeries, 3, Dash::Solid};
  series.points = {{1, 1.0}, {2, 4.0}, {3, std::nullopt}, {4, 3.0}, {5, 4.5}};
  chart.series.push_back(series);
  chart.chart_border.visible = false;
  return chart;
}

struct Drawn {
  QImage image;
  QRectF plot;
  double X(double x) const { return plot.left() + x / 6 * plot.width(); }
  double Y(double y) const { return plot.bottom() - y / 5 * plot.height(); }
  QColor At(double x, double y) const { return image.pixelColor(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))); }
};

Drawn Draw(const ChartDrawing &chart) {
  Drawn drawn{QImage(480, 320, QImage::Format_ARGB32), {}};
  // 72 dpi: one point is one pixel.
  drawn.image.setDotsPerMeterX(2835);
  drawn.image.setDotsPerMeterY(2835);
  drawn.image.fill(Qt::white);
  QPainter painter(&drawn.image);
  drawn.plot = PlotRectangle(painter, QRectF(0, 0, 480, 320), chart);
  EXPECT_TRUE(PaintChart(painter, QRectF(0, 0, 480, 320), chart).empty());
  if (const char *keep = std::getenv("TREVALLO_KEEP_PICTURE")) drawn.image.save(keep);
  return drawn;
}

bool Near(const QColor &color, const Rgb &rgb, int tolerance = 40) {
  return std::abs(color.red() - rgb.red) <= tolerance && std::abs(color.green() - rgb.green) <= tolerance &&
         std::abs(color.blue() - rgb.blue) <= tolerance;
}

// Whether a pixel of that colour lies within `radius` pixels of (x, y).
bool ColourNear(const Drawn &drawn, double x, double y, const Rgb &rgb, int radius = 2) {
  for (int dx = -radius; dx <= radius; ++dx)
    for (int dy = -radius; dy <= radius; ++dy)
      if (Near(drawn.At(x + dx, y + dy), rgb)) return true;
  return false;
}

TEST(ChartPainter, SeriesLiesWhereItsValuesAreInItsColour) {
  const Drawn drawn = Draw(SmallChart());
  ASSERT_GT(drawn.plot.width(), 200);
  ASSERT_GT(drawn.plot.height(), 150);
  // Midpoints of the segments (1,1)–(2,4) and (4,3)–(5,4.5).
  EXPECT_TRUE(Near(drawn.At(drawn.X(1.5), drawn.Y(2.5)), kSeries));
  EXPECT_TRUE(Near(drawn.At(drawn.X(4.5), drawn.Y(3.75)), kSeries));
  // Away from the line, at the same X: no series colour.
  EXPECT_FALSE(ColourNear(drawn, drawn.X(1.5), drawn.Y(4.5), kSeries));
  EXPECT_FALSE(ColourNear(drawn, drawn.X(4.5), drawn.Y(1.0), kSeries));
}

TEST(ChartPainter, BlankValueBreaksTheLine) {
  const Drawn drawn = Draw(SmallChart());
  // Between x = 2 and x = 4 nothing of the series is drawn: scan the whole column at x = 3.
  for (double y = drawn.plot.top() + 1; y < drawn.plot.bottom() - 1; y += 1) {
    ASSERT_FALSE(Near(drawn.At(drawn.X(3), y), kSeries)) << "series colour at y " << y;
  }
  // The same chart with the value present draws through that column.
  ChartDrawing joined = SmallChart();
  joined.series[0].points[2].y = 3.5;
  const Drawn whole = Draw(joined);
  EXPECT_TRUE(Near(whole.At(whole.X(3), whole.Y(3.5)), kSeries));
}

TEST(ChartPainter, AxisLinesLieAtTheCrossing) {
  const Drawn drawn = Draw(SmallChart());
  // The X axis at Y = 2 (not at the plot's bottom), the Y axis at X = 1 (not at its left edge).
  EXPECT_TRUE(ColourNear(drawn, drawn.X(3), drawn.Y(2), kAxis, 1));
  EXPECT_TRUE(ColourNear(drawn, drawn.X(5.5), drawn.Y(2), kAxis, 1));
  EXPECT_FALSE(ColourNear(drawn, drawn.X(3), drawn.plot.bottom() - 3, kAxis, 1));
  EXPECT_TRUE(ColourNear(drawn, drawn.X(1), drawn.Y(0.5), kAxis, 1));
  EXPECT_TRUE(ColourNear(drawn, drawn.X(1), drawn.Y(4.8), kAxis, 1));
  EXPECT_FALSE(ColourNear(drawn, drawn.plot.left() + 3, drawn.Y(3.5), kAxis, 1));
}

TEST(ChartPainter, MarkersAtThePointsInTheirFill) {
  ChartDrawing chart = SmallChart();
  chart.series[0].line.visible = false;
  chart.series[0].marker = MarkerStyle{MarkerShape::Square, 9, FillStyle{true, kMarkerFill},
                                       LineStyle{true, kSeries, 2, Dash::Solid}};
  const Drawn drawn = Draw(chart);
  for (auto [x, y] : {std::pair{2.0, 4.0}, std::pair{4.0, 3.0}, std::pair{5.0, 4.5}}) {
    EXPECT_TRUE(Near(drawn.At(drawn.X(x), drawn.Y(y)), kMarkerFill, 10)) << x;
    // The marker's edge, 4.5 points from its centre, in the border colour.
    EXPECT_TRUE(ColourNear(drawn, drawn.X(x) + 4.5, drawn.Y(y), kSeries, 1)) << x;
  }
  // No line between the markers, no marker for the blank.
  EXPECT_FALSE(ColourNear(drawn, drawn.X(4.5), drawn.Y(3.75), kSeries));
  EXPECT_FALSE(ColourNear(drawn, drawn.X(3), drawn.Y(0), kMarkerFill, 3));
}

TEST(ChartPainter, ManyMarkersLieAtTheirPoints) {
  // Many points take the pixel picture's fast way (one marker picture copied to each point).
  ChartDrawing chart = SmallChart();
  SeriesDrawing &series = chart.series[0];
  series.line.visible = false;
  series.marker = MarkerStyle{MarkerShape::Square, 6, FillStyle{true, kMarkerFill}, LineStyle{true, kSeries, 1, Dash::Solid}};
  series.points.clear();
  auto value = [](double x) { return 2.5 + 2 * std::sin(x); };
  for (int i = 0; i <= 40; ++i) {
    const double x = 0.5 + i * 0.125; // markers about 9 points apart
    series.points.push_back({x, i == 20 ? std::optional<double>() : std::optional<double>(value(x))});
  }
  const Drawn drawn = Draw(chart);
  for (int i : {0, 7, 13, 27, 34, 40}) {
    const double x = 0.5 + i * 0.125;
    EXPECT_TRUE(Near(drawn.At(drawn.X(x), drawn.Y(value(x))), kMarkerFill, 10)) << x;
    EXPECT_FALSE(ColourNear(drawn, drawn.X(x), drawn.Y(value(x)) - 9, kMarkerFill, 1)) << x;
  }
  // The blank: no marker.
  EXPECT_FALSE(ColourNear(drawn, drawn.X(3), drawn.Y(value(3)), kMarkerFill, 2));
}

TEST(ChartPainter, UnsupportedNumberFormatIsNamed) {
  ChartDrawing chart = SmallChart();
  chart.y_axis.number_format = "[<3]0;0.0";
  chart.not_drawn.push_back("趋势线");
  QImage image(200, 150, QImage::Format_ARGB32);
  QPainter painter(&image);
  const std::vector<std::string> not_drawn = PaintChart(painter, QRectF(0, 0, 200, 150), chart);
  ASSERT_EQ(not_drawn.size(), 2u);
  EXPECT_EQ(not_drawn[0], "趋势线");
  EXPECT_NE(not_drawn[1].find("[<3]0;0.0"), std::string::npos);
}

} // namespace
} // namespace trevallo::render
