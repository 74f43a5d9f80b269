// The drawing's geometry without a toolkit: where values lie on linear, reversed and logarithmic
// scales, smoothed lines through their points, columns in their clusters, stacks, snapped lines,
// label skips; the log axis' ticks and the display unit's labels.
#include "render/chart_geometry.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace trevallo::render {
namespace {

struct FractionCase {
  const char *name;
  double minimum, maximum;
  std::optional<double> log_base;
  bool reversed;
  double value;
  std::optional<double> fraction;
};

class ScaleFractionTest : public testing::TestWithParam<FractionCase> {};

TEST_P(ScaleFractionTest, IsWhereTheValueLies) {
  const FractionCase &c = GetParam();
  AxisScale scale;
  scale.minimum = c.minimum;
  scale.maximum = c.maximum;
  scale.log_base = c.log_base;
  scale.reversed = c.reversed;
  const auto fraction = ScaleFraction(scale, c.value);
  ASSERT_EQ(fraction.has_value(), c.fraction.has_value());
  if (fraction) {
    EXPECT_NEAR(*fraction, *c.fraction, 1e-12);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScaleFractionTest,
    testing::Values(FractionCase{"Linear", 0, 10, std::nullopt, false, 2.5, 0.25},
                    FractionCase{"LinearReversed", 0, 10, std::nullopt, true, 2.5, 0.75},
                    // On 1 … 1000 every power of ten lies a third further.
                    FractionCase{"LogTen", 1, 1000, 10.0, false, 10, 1.0 / 3},
                    FractionCase{"LogHundred", 1, 1000, 10.0, false, 100, 2.0 / 3},
                    FractionCase{"LogReversed", 1, 1000, 10.0, true, 10, 2.0 / 3},
                    FractionCase{"LogOfZeroHasNoPlace", 1, 1000, 10.0, false, 0, std::nullopt},
                    FractionCase{"LogOfANegativeHasNoPlace", 1, 1000, 10.0, false, -5,
                                 std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// A cubic piece at t = 1/2: (p0 + 3 c1 + 3 c2 + p3) / 8.
Point Middle(const Point &from, const CubicPiece &piece) {
  return {(from.x + 3 * piece.control1.x + 3 * piece.control2.x + piece.to.x) / 8,
          (from.y + 3 * piece.control1.y + 3 * piece.control2.y + piece.to.y) / 8};
}

TEST(SmoothPieces, PassThroughEveryPointWithTheNeighboursChordAsTangent) {
  const std::vector<Point> points{{0, 0}, {1, 3}, {2, 0}, {3, 3}};
  const auto pieces = SmoothPieces(points);
  ASSERT_EQ(pieces.size(), 3u);
  for (std::size_t i = 0; i < pieces.size(); ++i)
    EXPECT_EQ(pieces[i].to, points[i + 1]);
  // At (1, 3) the tangent is parallel to (0,0)–(2,0): level, a sixth of the chord each side.
  EXPECT_NEAR(pieces[0].control2.x, 1 - 2.0 / 6, 1e-12);
  EXPECT_NEAR(pieces[0].control2.y, 3, 1e-12);
  EXPECT_NEAR(pieces[1].control1.x, 1 + 2.0 / 6, 1e-12);
  EXPECT_NEAR(pieces[1].control1.y, 3, 1e-12);
  // The curve bulges past the straight line: over (0,0)–(1,3) at its middle it lies above 1.5.
  EXPECT_GT(Middle(points[0], pieces[0]).y, 1.5 + 0.15);
}

TEST(SmoothPieces, CollinearPointsGiveTheStraightLine) {
  const std::vector<Point> points{{0, 0}, {1, 1}, {2, 2}, {3, 3}};
  for (const CubicPiece &piece : SmoothPieces(points)) {
    EXPECT_NEAR(piece.control1.x, piece.control1.y, 1e-12);
    EXPECT_NEAR(piece.control2.x, piece.control2.y, 1e-12);
  }
}

struct SpanCase {
  const char *name;
  int slot, count, gap, overlap;
  double from, to;
};

class ColumnSpanTest : public testing::TestWithParam<SpanCase> {};

TEST_P(ColumnSpanTest, IsTheColumnsShareOfItsCategory) {
  const SpanCase &c = GetParam();
  const Span span = ColumnSpan(3, c.slot, c.count, c.gap, c.overlap);
  EXPECT_NEAR(span.from, c.from, 1e-9);
  EXPECT_NEAR(span.to, c.to, 1e-9);
}

// Worked by hand: n columns overlapping by o and a gap g fill the category's width of 1, so a
// column is 1 / (1 + (n - 1)(1 - o) + g) wide.
INSTANTIATE_TEST_SUITE_P(Cases, ColumnSpanTest,
                         testing::Values(
                             // One column, the default gap of 150 %: 0.4 wide, centred.
                             SpanCase{"OneWithTheDefaultGap", 0, 1, 150, 0, 2.8, 3.2},
                             // Two, gap 100 %: a third each, the gap halved on both sides.
                             SpanCase{"FirstOfTwo", 0, 2, 100, 0, 2.5 + 1.0 / 6, 3},
                             SpanCase{"SecondOfTwo", 1, 2, 100, 0, 3, 3.5 - 1.0 / 6},
                             // Overlapping by half: 1 / (1 + 0.5 + 1) = 0.4 wide, 0.2 apart.
                             SpanCase{"HalfOverlapping", 1, 2, 100, 50, 2.7 + 0.2, 2.7 + 0.6}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(StackSpans, PositivesStackUpNegativesDownPercentsToOne) {
  const std::vector<std::vector<std::optional<double>>> values{
      {1.0, 2.0, -1.0}, {3.0, std::nullopt, -2.0}, {-1.0, 2.0, 1.0}};
  const auto stacked = StackSpans(values, false);
  EXPECT_EQ(stacked[0][0]->from, 0);
  EXPECT_EQ(stacked[0][0]->to, 1);
  EXPECT_EQ(stacked[1][0]->from, 1);
  EXPECT_EQ(stacked[1][0]->to, 4);
  EXPECT_EQ(stacked[2][0]->from, 0); // a negative value below zero, not below the positives
  EXPECT_EQ(stacked[2][0]->to, -1);
  EXPECT_EQ(stacked[2][1]->from, 2); // a blank stacks as zero
  EXPECT_EQ(stacked[2][2]->from, 0);
  EXPECT_EQ(stacked[1][2]->to, -3);
  const auto percent = StackSpans(values, true);
  EXPECT_NEAR(percent[1][0]->to, 4.0 / 5, 1e-12); // of |1| + |3| + |-1|
  EXPECT_NEAR(percent[2][1]->to, 1, 1e-12);
}

struct SnapCase {
  const char *name;
  double device, width, snapped;
};

class SnapTest : public testing::TestWithParam<SnapCase> {};

TEST_P(SnapTest, PutsTheLineOnWholePixels) {
  const SnapCase &c = GetParam();
  EXPECT_DOUBLE_EQ(SnapToPixels(c.device, c.width), c.snapped);
}

INSTANTIATE_TEST_SUITE_P(Cases, SnapTest,
                         testing::Values(
                             // 0.75 pt at 96 dpi is one pixel: on the middle of a pixel row.
                             SnapCase{"OnePixelOnAnEdge", 40.0, 1.0, 40.5},
                             SnapCase{"OnePixelInsideARow", 40.9, 1.0, 40.5},
                             SnapCase{"ThinnerThanAPixel", 40.2, 0.4, 40.5},
                             // Two pixels: on the edge between two rows.
                             SnapCase{"TwoPixels", 40.6, 2.0, 41.0},
                             SnapCase{"ThreePixels", 40.6, 3.0, 40.5}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(FittingSkip, LabelsEveryNthWhenTheyWouldOverlap) {
  EXPECT_EQ(FittingSkip(30, 50, 6), 1);
  EXPECT_EQ(FittingSkip(30, 20, 6), 2);
  EXPECT_EQ(FittingSkip(30, 10, 6), 4);
  EXPECT_TRUE(EveryNth(0, 3));
  EXPECT_FALSE(EveryNth(2, 3));
  EXPECT_TRUE(EveryNth(3, 3));
}

TEST(LogAxis, TicksAtThePowersOfItsBaseMinorTicksAtTheirMultiples) {
  AxisDrawing axis;
  axis.log_base = 10;
  const AxisScale scale = LayoutValueAxis(axis, DataRange{3, 700, 0}, false);
  EXPECT_EQ(scale.minimum, 1);
  EXPECT_EQ(scale.maximum, 1000);
  std::vector<std::string> labels;
  for (const AxisTick &tick : scale.ticks)
    labels.push_back(tick.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"1", "10", "100", "1000"}));
  ASSERT_EQ(scale.minor.size(), 3u * 8);
  EXPECT_DOUBLE_EQ(scale.minor.front(), 2);
  EXPECT_DOUBLE_EQ(scale.minor.back(), 900);
}

TEST(LogAxis, ABoundThatCannotStandIsAutomatic) {
  AxisDrawing axis;
  axis.log_base = 10;
  axis.minimum = 0; // no logarithm: the powers around the values instead
  const AxisScale scale = LayoutValueAxis(axis, DataRange{0.5, 40, 0}, false);
  EXPECT_DOUBLE_EQ(scale.minimum, 0.1);
  EXPECT_DOUBLE_EQ(scale.maximum, 100);
}

TEST(DisplayUnit, LabelsShowTheValuesDividedByIt) {
  AxisDrawing axis;
  axis.minimum = 0;
  axis.maximum = 4000;
  axis.major_unit = 1000;
  axis.display_unit = 1000;
  std::vector<std::string> labels;
  for (const AxisTick &tick : LayoutValueAxis(axis, std::nullopt, false).ticks)
    labels.push_back(tick.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"0", "1", "2", "3", "4"}));
}

TEST(MinorTicks, AtTheMinorUnitOrAFifthOfTheMajor) {
  AxisDrawing axis;
  axis.minimum = 0;
  axis.maximum = 2;
  axis.major_unit = 1;
  EXPECT_EQ(LayoutValueAxis(axis, std::nullopt, false).minor.size(), 8u);
  axis.minor_unit = 0.5;
  EXPECT_EQ(LayoutValueAxis(axis, std::nullopt, false).minor, (std::vector<double>{0.5, 1.5}));
}

} // namespace
} // namespace trevallo::render
