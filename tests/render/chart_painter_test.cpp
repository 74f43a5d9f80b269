// Pixel checks of a small chart: the series in its colour where its values put it, a gap at a
// blank, markers at the points, the axis lines where they cross.
#include "render/chart_painter.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include <QImage>
#include <QPainter>
#include <ostream>

#include <gtest/gtest.h>

#include "base/date_serial.h"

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
  // The scales the chart states: the picture maps them onto the plot area.
  double x_min = 0, x_max = 6, y_min = 0, y_max = 5;
  double X(double x) const { return plot.left() + (x - x_min) / (x_max - x_min) * plot.width(); }
  double Y(double y) const { return plot.bottom() - (y - y_min) / (y_max - y_min) * plot.height(); }
  QColor At(double x, double y) const {
    return image.pixelColor(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
  }
};

Drawn Draw(const ChartDrawing &chart) {
  Drawn drawn{QImage(480, 320, QImage::Format_ARGB32), {}};
  drawn.x_min = chart.x_axis.minimum.value_or(0);
  drawn.x_max = chart.x_axis.maximum.value_or(6);
  drawn.y_min = chart.y_axis.minimum.value_or(0);
  drawn.y_max = chart.y_axis.maximum.value_or(5);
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
  return std::abs(color.red() - rgb.red) <= tolerance &&
         std::abs(color.green() - rgb.green) <= tolerance &&
         std::abs(color.blue() - rgb.blue) <= tolerance;
}

// Whether a pixel of that colour lies within `radius` pixels of (x, y).
bool ColourNear(const Drawn &drawn, double x, double y, const Rgb &rgb, int radius = 2) {
  for (int dx = -radius; dx <= radius; ++dx)
    for (int dy = -radius; dy <= radius; ++dy)
      if (Near(drawn.At(x + dx, y + dy), rgb)) return true;
  return false;
}

// What was left out is a warning; fonts drawn in another's place follow it, or, when nothing was
// left out, are a notice of their own: the chart is whole.
TEST(NotDrawnWarning, TellsWhatWasLeftOutApartFromReplacedFonts) {
  const std::string font = "字体“宋体”（以“Nimbus Roman”代替）";
  struct Case {
    std::vector<std::string> not_drawn;
    std::string warning;
  };
  const Case cases[] = {
      {{}, ""},
      {{"趋势线", "误差线"}, "警告：图表“EX1图”中未绘制：趋势线、误差线"},
      {{font}, "注意：图表“EX1图”所用字体本机没有：" + font},
      {{font, "趋势线"}, "警告：图表“EX1图”中未绘制：趋势线；" + font},
      {{"字体“宋体”"}, "警告：图表“EX1图”中未绘制：字体“宋体”"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(NotDrawnWarning("EX1图", c.not_drawn), c.warning)
        << testing::PrintToString(c.not_drawn);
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
  series.marker = MarkerStyle{MarkerShape::Square, 6, FillStyle{true, kMarkerFill},
                              LineStyle{true, kSeries, 1, Dash::Solid}};
  series.points.clear();
  auto value = [](double x) { return 2.5 + 2 * std::sin(x); };
  for (int i = 0; i <= 40; ++i) {
    const double x = 0.5 + i * 0.125; // markers about 9 points apart
    series.points.push_back(
        {x, i == 20 ? std::optional<double>() : std::optional<double>(value(x))});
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

// Where a line of `rgb` crosses the column at x (its middle row), or -1 for none.
double RowOfColour(const Drawn &drawn, double x, const Rgb &rgb) {
  int first = -1, last = -1;
  for (int y = 0; y < drawn.image.height(); ++y) {
    if (!Near(drawn.At(x, y), rgb)) continue;
    if (first < 0) first = y;
    last = y;
  }
  return first < 0 ? -1 : (first + last) / 2.0;
}
double ColumnOfColour(const Drawn &drawn, double y, const Rgb &rgb) {
  int first = -1, last = -1;
  for (int x = 0; x < drawn.image.width(); ++x) {
    if (!Near(drawn.At(x, y), rgb)) continue;
    if (first < 0) first = x;
    last = x;
  }
  return first < 0 ? -1 : (first + last) / 2.0;
}

// How many pixels of the column at x are of that colour: a level line's thickness.
int PixelsOfColour(const Drawn &drawn, double x, const Rgb &rgb) {
  int count = 0;
  for (int y = 0; y < drawn.image.height(); ++y)
    count += Near(drawn.At(x, y), rgb, 60) ? 1 : 0;
  return count;
}

// The small chart's axes without its series, X from -1 to 6 and Y from -2 to 5: both hold zero.
struct CrossingCase {
  const char *name;
  Crossing crossing;
  double at;
  double x_axis_at_y; // where the X axis lies when the Y axis is crossed so
  double y_axis_at_x; // where the Y axis lies when the X axis is crossed so
};

void PrintTo(const CrossingCase &c, std::ostream *out) { *out << c.name; }

class AxisCrossingDrawn : public testing::TestWithParam<CrossingCase> {};

TEST_P(AxisCrossingDrawn, TheOtherAxisLiesThere) {
  const CrossingCase &c = GetParam();
  ChartDrawing chart = SmallChart();
  chart.series.clear();
  chart.x_axis.minimum = -1; // both axes' scales hold zero inside them
  chart.y_axis.minimum = -2;
  chart.x_axis.crosses = chart.y_axis.crosses = c.crossing;
  chart.x_axis.crosses_at = chart.y_axis.crosses_at = c.at;
  const Drawn drawn = Draw(chart);
  EXPECT_NEAR(RowOfColour(drawn, drawn.X(2.5), kAxis), drawn.Y(c.x_axis_at_y), 1.5);
  EXPECT_NEAR(ColumnOfColour(drawn, drawn.Y(0.5), kAxis), drawn.X(c.y_axis_at_x), 1.5);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AxisCrossingDrawn,
    testing::Values(CrossingCase{"AtTheMinimum", Crossing::Minimum, 0, -2, -1},
                    CrossingCase{"AtTheMaximum", Crossing::Maximum, 0, 5, 6},
                    CrossingCase{"AutomaticAtZero", Crossing::AutoZero, 0, 0, 0},
                    CrossingCase{"AtAValue", Crossing::At, 4.5, 4.5, 4.5},
                    // A crossing beyond the scale is drawn at its end, inside the plot area.
                    CrossingCase{"BeyondTheMaximum", Crossing::At, 40, 5, 6},
                    CrossingCase{"BelowTheMinimum", Crossing::At, -40, -2, -1}),
    [](const testing::TestParamInfo<CrossingCase> &info) { return std::string(info.param.name); });

TEST(ChartPainter, AutomaticCrossingOfScalesWithoutZeroIsTheirNearerEnd) {
  ChartDrawing chart = SmallChart();
  chart.series.clear();
  chart.x_axis.crosses = chart.y_axis.crosses = Crossing::AutoZero;
  chart.y_axis.minimum = -9; // all below zero: the X axis at the top
  chart.y_axis.maximum = -4;
  chart.x_axis.minimum = 2; // all above zero: the Y axis at the left
  chart.x_axis.maximum = 8;
  const Drawn drawn = Draw(chart);
  EXPECT_NEAR(RowOfColour(drawn, drawn.X(5), kAxis), drawn.plot.top(), 1.5);
  EXPECT_NEAR(ColumnOfColour(drawn, drawn.Y(-6.5), kAxis), drawn.plot.left(), 1.5);
}

// Line widths in points: at 72 dpi, pixels.
TEST(ChartPainter, LinesAreAsThickAsTheirWidthInPoints) {
  for (const double width : {1.0, 3.0, 6.0, 12.0}) {
    ChartDrawing chart = SmallChart();
    chart.series[0].points = {{0.5, 3.0}, {5.5, 3.0}};
    chart.series[0].line.width = width;
    chart.x_axis.line.width = width;
    const Drawn drawn = Draw(chart);
    EXPECT_NEAR(PixelsOfColour(drawn, drawn.X(3.5), kSeries), width, 1) << width;
    // The X axis at Y = 2, clear of the series.
    EXPECT_NEAR(PixelsOfColour(drawn, drawn.X(3.5), kAxis), width, 1) << width;
  }
}

// On a date axis every point lies at the start of its base unit's period; the base unit is the
// chart's, else the least gap between readings decides (days, months from 28 days, years from
// 365).
struct DatePointsCase {
  const char *name;
  std::vector<double> dates;  // of the readings, serials
  std::vector<double> placed; // where each is drawn
  double minimum, maximum;    // the axis' stated bounds
  std::optional<TimeUnit> base_unit = std::nullopt;
};

void PrintTo(const DatePointsCase &c, std::ostream *out) { *out << c.name; }

double Day(int year, int month, int day) { return SerialOfDate({year, month, day}, false); }

std::vector<double> Daily(int year, int month, int first_day, int count, double time = 0) {
  std::vector<double> days;
  for (int i = 0; i < count; ++i)
    days.push_back(Day(year, month, first_day + i) + time);
  return days;
}
std::vector<double> Joined(std::vector<double> a, const std::vector<double> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class DateAxisPointsDrawn : public testing::TestWithParam<DatePointsCase> {};

TEST_P(DateAxisPointsDrawn, AtTheirBaseUnit) {
  const DatePointsCase &c = GetParam();
  ChartDrawing chart = SmallChart();
  chart.x_axis.kind = AxisKind::Date;
  chart.x_axis.minimum = c.minimum;
  chart.x_axis.maximum = c.maximum;
  chart.x_axis.major_unit.reset();
  chart.x_axis.crosses = Crossing::AutoZero;
  chart.x_axis.base_time_unit = c.base_unit;
  chart.y_axis.minimum = 0;
  chart.y_axis.maximum = 10;
  chart.y_axis.crosses = Crossing::AutoZero;
  SeriesDrawing &series = chart.series[0];
  series.line.visible = false;
  series.marker = MarkerStyle{MarkerShape::Square, 5, FillStyle{true, kMarkerFill},
                              LineStyle{true, kMarkerFill, 1, Dash::Solid}};
  series.points.clear();
  auto value = [](std::size_t i) { return 1.0 + static_cast<double>(i % 8); };
  for (std::size_t i = 0; i < c.dates.size(); ++i)
    series.points.push_back({c.dates[i], value(i)});
  const Drawn drawn = Draw(chart);
  for (std::size_t i = 0; i < c.dates.size(); ++i) {
    EXPECT_TRUE(Near(drawn.At(drawn.X(c.placed[i]), drawn.Y(value(i))), kMarkerFill, 10)) << i;
    if (std::fabs(drawn.X(c.placed[i]) - drawn.X(c.dates[i])) > 8) {
      EXPECT_FALSE(ColourNear(drawn, drawn.X(c.dates[i]), drawn.Y(value(i)), kMarkerFill, 1)) << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DateAxisPointsDrawn,
    testing::Values(
        // Ten days, a gap of two months, ten days: a day axis, each reading on its day.
        DatePointsCase{"DailyWithOneLongGap", Joined(Daily(2001, 1, 2, 10), Daily(2001, 3, 10, 10)),
                       Joined(Daily(2001, 1, 2, 10), Daily(2001, 3, 10, 10)), Day(2001, 1, 1),
                       Day(2001, 4, 1)},
        // Readings at six in the evening lie at their day's start.
        DatePointsCase{"TimesOfDayOnADayAxis", Daily(2001, 1, 2, 8, 0.75), Daily(2001, 1, 2, 8),
                       Day(2001, 1, 1), Day(2001, 1, 11)},
        // 31, 28, 31 days apart: a month axis, each reading at its month's first day.
        DatePointsCase{"MonthlyOnTheFifteenth",
                       {Day(2001, 1, 15), Day(2001, 2, 15), Day(2001, 3, 15), Day(2001, 4, 15)},
                       {Day(2001, 1, 1), Day(2001, 2, 1), Day(2001, 3, 1), Day(2001, 4, 1)},
                       Day(2000, 12, 1),
                       Day(2001, 6, 1)},
        // Exactly 365 days apart: a year axis, each reading at its year's first day.
        DatePointsCase{"Yearly365DaysApart",
                       {Day(2001, 6, 15), Day(2002, 6, 15), Day(2003, 6, 15)},
                       {Day(2001, 1, 1), Day(2002, 1, 1), Day(2003, 1, 1)},
                       Day(2000, 1, 1),
                       Day(2004, 1, 1)},
        // The chart's own base unit wins over the readings' gaps.
        DatePointsCase{"StatedDayBaseOfMonthlyReadings",
                       {Day(2001, 1, 15), Day(2001, 2, 15), Day(2001, 3, 15), Day(2001, 4, 15)},
                       {Day(2001, 1, 15), Day(2001, 2, 15), Day(2001, 3, 15), Day(2001, 4, 15)},
                       Day(2000, 12, 1),
                       Day(2001, 6, 1),
                       TimeUnit::Days}),
    [](const testing::TestParamInfo<DatePointsCase> &info) {
      return std::string(info.param.name);
    });

// The pixels of a colour in the picture outside the plot area, on each side of it.
struct Outside {
  int left = 0, right = 0, above = 0, below = 0;
};
Outside OutsideThePlot(const Drawn &drawn, const Rgb &rgb) {
  Outside outside;
  const QRectF plot = drawn.plot.adjusted(-3, -3, 3, 3);
  for (int y = 0; y < drawn.image.height(); ++y) {
    for (int x = 0; x < drawn.image.width(); ++x) {
      if (!Near(drawn.At(x, y), rgb)) continue;
      outside.left += x < plot.left() ? 1 : 0;
      outside.right += x > plot.right() ? 1 : 0;
      outside.above += y < plot.top() ? 1 : 0;
      outside.below += y > plot.bottom() ? 1 : 0;
    }
  }
  return outside;
}

// The legend on its side of the chart: its sample line in the series' colour lies there and on no
// other side of the plot area.
TEST(ChartPainter, TheLegendLiesOnItsSide) {
  for (const LegendPosition position :
       {LegendPosition::Right, LegendPosition::Left, LegendPosition::Top, LegendPosition::Bottom}) {
    ChartDrawing chart = SmallChart();
    chart.legend = true;
    chart.legend_position = position;
    chart.series[0].name = "EX1";
    const Outside outside = OutsideThePlot(Draw(chart), kSeries);
    const int side = static_cast<int>(position);
    EXPECT_EQ(outside.right > 0, position == LegendPosition::Right) << side;
    EXPECT_EQ(outside.left > 0, position == LegendPosition::Left) << side;
    EXPECT_EQ(outside.above > 0, position == LegendPosition::Top) << side;
    EXPECT_EQ(outside.below > 0, position == LegendPosition::Bottom) << side;
  }
}

// Major tick marks of the X axis (at its bottom here) outside the plot area, inside it, across
// the axis, or none; at the ticks only.
TEST(ChartPainter, TickMarksLieOnTheirSideOfTheAxis) {
  struct Case {
    TickMark mark;
    bool below, above;
  };
  for (const Case &c : {Case{TickMark::Outside, true, false}, Case{TickMark::Inside, false, true},
                        Case{TickMark::Cross, true, true}, Case{TickMark::None, false, false}}) {
    ChartDrawing chart = SmallChart();
    chart.series.clear();
    chart.x_axis.major_tick_mark = c.mark;
    chart.y_axis.crosses = Crossing::Minimum;
    chart.y_axis.visible = false;
    const Drawn drawn = Draw(chart);
    const int mark = static_cast<int>(c.mark);
    const double line = drawn.plot.bottom();
    // The 4-point tick at X = 3, a pixel clear of the axis line.
    EXPECT_EQ(ColourNear(drawn, drawn.X(3), line + 3, kAxis, 1), c.below) << mark;
    EXPECT_EQ(ColourNear(drawn, drawn.X(3), line - 3, kAxis, 1), c.above) << mark;
    // Between two ticks: none.
    EXPECT_FALSE(ColourNear(drawn, drawn.X(3.5), line + 3, kAxis, 1)) << mark;
    EXPECT_FALSE(ColourNear(drawn, drawn.X(3.5), line - 3, kAxis, 1)) << mark;
  }
}

// The Y axis' tick labels beside the axis (which crosses X at 3 here), at the plot area's left
// or right edge, or not drawn.
TEST(ChartPainter, TickLabelsLieWhereTheirPositionSays) {
  constexpr Rgb kLabels{0x00, 0xB0, 0x00};
  struct Case {
    TickLabelPosition position;
    double from, to;
  };
  ChartDrawing chart = SmallChart();
  chart.series.clear();
  chart.x_axis.crosses_at = 3;
  chart.x_axis.number_format = "0.000000"; // room for labels right of the plot area
  chart.y_axis.tick_font.color = kLabels;
  const Drawn plain = Draw(chart);
  const QRectF plot = plain.plot;
  for (const Case &c : {Case{TickLabelPosition::NextToAxis, plain.X(3) - 30, plain.X(3) - 4},
                        Case{TickLabelPosition::Low, plot.left() - 30, plot.left() - 4},
                        Case{TickLabelPosition::High, plot.right() + 4, plot.right() + 30},
                        Case{TickLabelPosition::None, 0, -1}}) {
    chart.y_axis.tick_labels = c.position;
    const Drawn drawn = Draw(chart);
    int inside = 0, elsewhere = 0;
    for (int y = 0; y < drawn.image.height(); ++y) {
      for (int x = 0; x < drawn.image.width(); ++x) {
        if (!Near(drawn.At(x, y), kLabels, 60)) continue;
        (x >= c.from && x <= c.to ? inside : elsewhere) += 1;
      }
    }
    const int position = static_cast<int>(c.position);
    EXPECT_EQ(elsewhere, 0) << position;
    EXPECT_EQ(inside > 0, c.position != TickLabelPosition::None) << position;
  }
}

// Major gridlines at every major tick across the plot area, none between; a hidden axis draws
// neither its line, its labels nor its gridlines.
TEST(ChartPainter, GridlinesLieAtTheMajorTicks) {
  constexpr Rgb kGrid{0xFF, 0x80, 0x00};
  ChartDrawing chart = SmallChart();
  chart.series.clear();
  chart.x_axis.crosses = chart.y_axis.crosses = Crossing::Minimum;
  chart.y_axis.major_unit = 0.5; // the two axes' ticks differ
  chart.x_axis.major_gridlines = chart.y_axis.major_gridlines =
      LineStyle{true, kGrid, 2, Dash::Solid};
  const Drawn drawn = Draw(chart);
  for (double y : {0.5, 1.5, 2.0, 3.5, 4.5}) {
    EXPECT_TRUE(ColourNear(drawn, drawn.X(2.5), drawn.Y(y), kGrid, 1)) << y;
    EXPECT_FALSE(ColourNear(drawn, drawn.X(2.5), drawn.Y(y + 0.25), kGrid, 2)) << y;
  }
  for (double x : {1.0, 2.0, 3.0, 4.0, 5.0}) {
    EXPECT_TRUE(ColourNear(drawn, drawn.X(x), drawn.Y(2.75), kGrid, 1)) << x;
    EXPECT_FALSE(ColourNear(drawn, drawn.X(x + 0.5), drawn.Y(2.75), kGrid, 2)) << x;
  }

  chart.y_axis.visible = false;
  chart.y_axis.tick_font.color = kGrid;
  const Drawn hidden = Draw(chart);
  EXPECT_FALSE(ColourNear(hidden, hidden.X(2.5), hidden.Y(3), kGrid, 1)); // no Y gridline
  EXPECT_TRUE(ColourNear(hidden, hidden.X(3), hidden.Y(2.75), kGrid, 1)); // the X ones stay
  EXPECT_EQ(ColumnOfColour(hidden, hidden.Y(2.75), kAxis), -1);           // no Y axis line
  EXPECT_EQ(OutsideThePlot(hidden, kGrid).left, 0);                       // no Y labels
}

// The chart's title above the plot area, in its colour.
TEST(ChartPainter, TheTitleLiesAboveThePlotArea) {
  constexpr Rgb kTitle{0x80, 0x00, 0x80};
  ChartDrawing chart = SmallChart();
  chart.title.text = "图6-1 EX1测点扬压力过程线";
  chart.series.clear(); // where it crosses the blue axis, its red blends into purple
  chart.title.font.color = kTitle;
  chart.title.font.size = 14;
  const Drawn drawn = Draw(chart);
  int title = 0;
  for (int y = 0; y < drawn.image.height(); ++y)
    for (int x = 0; x < drawn.image.width(); ++x)
      title += Near(drawn.At(x, y), kTitle) ? 1 : 0;
  const Outside outside = OutsideThePlot(drawn, kTitle);
  EXPECT_GT(title, 20);
  EXPECT_EQ(outside.above, title); // all of it, none over the plot area
}

// A long series is stroked in runs of points: the segment across the joint of two runs is drawn
// like any other. Here it is the only one that is not of zero length.
TEST(ChartPainter, ALongSeriesHasNoGapsBetweenItsRuns) {
  ChartDrawing chart = SmallChart();
  SeriesDrawing &series = chart.series[0];
  series.points.assign(64, PlotPoint{1, 1.0});
  series.points.resize(200, PlotPoint{5, 4.0});
  const Drawn drawn = Draw(chart);
  for (const double x : {2.0, 3.0, 4.0})
    EXPECT_TRUE(ColourNear(drawn, drawn.X(x), drawn.Y(1 + 0.75 * (x - 1)), kSeries, 1)) << x;
}

// The Y axis' title left of the plot area, whole: upright when turned, level when not.
TEST(ChartPainter, TheYAxisTitleIsDrawnTurnedOrLevel) {
  constexpr Rgb kTitle{0x80, 0x00, 0x80};
  for (const bool rotated : {true, false}) {
    ChartDrawing chart = SmallChart();
    chart.series.clear();
    chart.y_axis.title = TextDrawing{"Uplift pressure", FontStyle{}};
    chart.y_axis.title.font.color = kTitle;
    chart.y_axis.title_rotated = rotated;
    const Drawn drawn = Draw(chart);
    QRect box;
    for (int y = 0; y < drawn.image.height(); ++y)
      for (int x = 0; x < drawn.image.width(); ++x)
        if (Near(drawn.At(x, y), kTitle)) box |= QRect(x, y, 1, 1);
    ASSERT_FALSE(box.isEmpty()) << rotated;
    EXPECT_LT(box.right(), drawn.plot.left()) << rotated;
    // The whole title: fifteen letters are several times longer than high.
    const int along = rotated ? box.height() : box.width();
    const int across = rotated ? box.width() : box.height();
    EXPECT_GT(along, 4 * across) << rotated << " " << box.width() << "x" << box.height();
  }
}

// Values beyond the stated scale: the line is cut at the plot area's edge and markers outside it
// are left out, whether few (drawn one by one) or many (copied from one picture).
TEST(ChartPainter, NothingOfASeriesIsDrawnOutsideThePlotArea) {
  for (const int count : {5, 40}) {
    ChartDrawing chart = SmallChart();
    SeriesDrawing &series = chart.series[0];
    series.marker = MarkerStyle{MarkerShape::Square, 7, FillStyle{true, kMarkerFill},
                                LineStyle{true, kMarkerFill, 1, Dash::Solid}};
    series.points.clear();
    for (int i = 0; i < count; ++i) {
      const double x = 0.5 + 5.0 * i / (count - 1);
      series.points.push_back({x, i % 2 ? 5.15 : -0.15}); // just beyond the top and bottom
    }
    const Drawn drawn = Draw(chart);
    const Outside line = OutsideThePlot(drawn, kSeries),
                  markers = OutsideThePlot(drawn, kMarkerFill);
    EXPECT_EQ(line.above + line.below, 0) << count;
    EXPECT_EQ(markers.above + markers.below, 0) << count;
    // Inside, the line crosses the plot area.
    EXPECT_TRUE(ColourNear(
        drawn, drawn.X(series.points[0].x + 0.5 * (series.points[1].x - series.points[0].x)),
        drawn.Y(2.5), kSeries, 2))
        << count;
  }
}

} // namespace
} // namespace trevallo::render
