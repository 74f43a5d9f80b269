#include "render/axis_ticks.h"

#include <ostream>

#include <gtest/gtest.h>

#include "base/date_serial.h"

namespace trevallo::render {
namespace {

std::vector<std::string> Labels(const AxisScale &scale) {
  std::vector<std::string> labels;
  for (const AxisTick &tick : scale.ticks)
    labels.push_back(tick.label);
  return labels;
}

double Serial(int y, int m, int d) { return SerialOfDate({y, m, d}, false); }

AxisDrawing ValueAxis(std::optional<double> min, std::optional<double> max,
                      std::optional<double> unit, std::string format = "General") {
  AxisDrawing axis;
  axis.minimum = min;
  axis.maximum = max;
  axis.major_unit = unit;
  axis.number_format = std::move(format);
  return axis;
}

TEST(ValueAxisTicks, StatedScaleGivesEveryMultipleOfTheUnitFromTheMinimum) {
  // The engine's scale of the sample point EX1.
  const AxisScale scale =
      LayoutValueAxis(ValueAxis(121.06, 141.21, 4.03, "0.00"), DataRange{121.2, 137.3}, false);
  EXPECT_EQ(Labels(scale),
            (std::vector<std::string>{"121.06", "125.09", "129.12", "133.15", "137.18", "141.21"}));
  EXPECT_DOUBLE_EQ(scale.minimum, 121.06);
  EXPECT_DOUBLE_EQ(scale.maximum, 141.21);
}

TEST(ValueAxisTicks, UnitThatDoesNotDivideTheSpanStopsBeforeTheMaximum) {
  const AxisScale scale = LayoutValueAxis(ValueAxis(0, 10, 3), DataRange{1, 9}, false);
  EXPECT_EQ(Labels(scale), (std::vector<std::string>{"0", "3", "6", "9"}));
  EXPECT_DOUBLE_EQ(scale.maximum, 10);
}

TEST(ValueAxisTicks, ManyTicksKeepNoRoundingDrift) {
  // 0.1 summed a hundred times is 9.99999…; the ticks are min + k·unit and labelled in General.
  const AxisScale scale = LayoutValueAxis(ValueAxis(0, 10, 0.1), DataRange{0, 10}, false);
  ASSERT_EQ(scale.ticks.size(), 101u);
  EXPECT_EQ(scale.ticks[3].label, "0.3");
  EXPECT_EQ(scale.ticks.back().label, "10");
}

struct AutomaticCase {
  const char *name;
  double low, high;
  std::optional<double> min, max;
  double expected_min, expected_max;
  std::vector<std::string> labels;
};

void PrintTo(const AutomaticCase &c, std::ostream *out) { *out << c.name; }

class AutomaticValueAxis : public testing::TestWithParam<AutomaticCase> {};

TEST_P(AutomaticValueAxis, ChoosesTheSpreadsheetProgramsScale) {
  const AutomaticCase &c = GetParam();
  const AxisScale scale =
      LayoutValueAxis(ValueAxis(c.min, c.max, std::nullopt), DataRange{c.low, c.high}, false);
  EXPECT_DOUBLE_EQ(scale.minimum, c.expected_min);
  EXPECT_DOUBLE_EQ(scale.maximum, c.expected_max);
  EXPECT_EQ(Labels(scale), c.labels);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutomaticValueAxis,
    testing::Values(
        // Span at least a sixth of the maximum: from zero; 5 % headroom, rounded up to the unit.
        AutomaticCase{
            "FromZero", 3, 100, {}, {}, 0, 120, {"0", "20", "40", "60", "80", "100", "120"}},
        // Narrow band of large values: the minimum drops by half the span, not to zero.
        AutomaticCase{"NarrowBand",
                      121.3,
                      137.2,
                      {},
                      {},
                      110,
                      140,
                      {"110", "115", "120", "125", "130", "135", "140"}},
        // All negative and wide: up to zero.
        AutomaticCase{"Negative",
                      -8.25,
                      -0.91,
                      {},
                      {},
                      -9,
                      0,
                      {"-9", "-8", "-7", "-6", "-5", "-4", "-3", "-2", "-1", "0"}},
        // Both signs.
        AutomaticCase{"BothSigns", -3, 7, {}, {}, -4, 8, {"-4", "-2", "0", "2", "4", "6", "8"}},
        // One value alone spans from zero to it.
        AutomaticCase{
            "OneValue", 52.3, 52.3, {}, {}, 0, 60, {"0", "10", "20", "30", "40", "50", "60"}},
        // A span of exactly a sixth of the largest value still starts at zero; a little less
        // does not.
        AutomaticCase{
            "SpanASixthOfTheMaximum", 5, 6, {}, {}, 0, 7, {"0", "1", "2", "3", "4", "5", "6", "7"}},
        AutomaticCase{"SpanUnderASixthOfTheMaximum",
                      5.01,
                      6,
                      {},
                      {},
                      4.4,
                      6.2,
                      {"4.4", "4.6", "4.8", "5", "5.2", "5.4", "5.6", "5.8", "6", "6.2"}},
        // The same below zero: up to zero at exactly a sixth of the smallest value's size.
        AutomaticCase{"NegativeSpanASixthOfTheMinimum",
                      -6,
                      -5,
                      {},
                      {},
                      -7,
                      0,
                      {"-7", "-6", "-5", "-4", "-3", "-2", "-1", "0"}},
        AutomaticCase{"NegativeSpanUnderASixthOfTheMinimum",
                      -6,
                      -5.01,
                      {},
                      {},
                      -6.2,
                      -4.4,
                      {"-6.2", "-6", "-5.8", "-5.6", "-5.4", "-5.2", "-5", "-4.8", "-4.6", "-4.4"}},
        // A stated minimum is kept and the rest chosen around it.
        AutomaticCase{"StatedMinimum",
                      12,
                      18,
                      10.0,
                      {},
                      10,
                      19,
                      {"10", "11", "12", "13", "14", "15", "16", "17", "18", "19"}}),
    [](const testing::TestParamInfo<AutomaticCase> &info) { return std::string(info.param.name); });

AxisDrawing DateAxis(std::optional<double> min, std::optional<double> max,
                     std::optional<double> unit, std::optional<TimeUnit> time_unit,
                     std::string format) {
  AxisDrawing axis;
  axis.kind = AxisKind::Date;
  axis.minimum = min;
  axis.maximum = max;
  axis.major_unit = unit;
  axis.major_time_unit = time_unit;
  axis.number_format = std::move(format);
  return axis;
}

TEST(DateAxisTicks, YearsFromTheMinimumToTheMaximum) {
  const AxisScale scale =
      LayoutDateAxis(DateAxis(Serial(2000, 1, 1), Serial(2008, 12, 31), 1, TimeUnit::Years, "yyyy"),
                     std::nullopt, false);
  EXPECT_EQ(Labels(scale), (std::vector<std::string>{"2000", "2001", "2002", "2003", "2004", "2005",
                                                     "2006", "2007", "2008"}));
}

TEST(DateAxisTicks, CalendarMonthsNotThirtyDaySteps) {
  const AxisScale scale = LayoutDateAxis(
      DateAxis(Serial(2000, 1, 1), Serial(2000, 12, 31), 2, TimeUnit::Months, "yyyy-m"),
      std::nullopt, false);
  EXPECT_EQ(Labels(scale), (std::vector<std::string>{"2000-1", "2000-3", "2000-5", "2000-7",
                                                     "2000-9", "2000-11"}));
  EXPECT_DOUBLE_EQ(scale.ticks[1].position, Serial(2000, 3, 1));
}

TEST(DateAxisTicks, MonthEndsAreClippedToShorterMonths) {
  const AxisScale scale = LayoutDateAxis(
      DateAxis(Serial(2000, 1, 31), Serial(2000, 4, 30), 1, TimeUnit::Months, "yyyy-mm-dd"),
      std::nullopt, false);
  EXPECT_EQ(Labels(scale),
            (std::vector<std::string>{"2000-01-31", "2000-02-29", "2000-03-31", "2000-04-30"}));
}

TEST(DateAxisTicks, DaysInThe1904System) {
  const AxisScale scale =
      LayoutDateAxis(DateAxis(0, 21, 7, TimeUnit::Days, "m/d/yyyy"), std::nullopt, true);
  EXPECT_EQ(Labels(scale),
            (std::vector<std::string>{"1/1/1904", "1/8/1904", "1/15/1904", "1/22/1904"}));
}

TEST(DateAxisTicks, AutomaticScaleOfMonthlyReadings) {
  // Readings on the 15th of every month, 2000–2008: months as base unit, yearly ticks.
  const AxisScale scale =
      LayoutDateAxis(DateAxis({}, {}, {}, {}, "yyyy"),
                     DataRange{Serial(2000, 1, 15), Serial(2008, 12, 15), 29}, false);
  EXPECT_EQ(scale.base_unit, TimeUnit::Months);
  EXPECT_DOUBLE_EQ(scale.minimum, Serial(2000, 1, 1));
  EXPECT_DOUBLE_EQ(scale.maximum, Serial(2008, 12, 1));
  EXPECT_EQ(Labels(scale), (std::vector<std::string>{"2000", "2001", "2002", "2003", "2004", "2005",
                                                     "2006", "2007", "2008"}));
}

// The base unit of an automatic date axis from the least gap between readings: months from 28
// days, years from 365 days.
TEST(DateAxisTicks, BaseUnitFromTheLeastGap) {
  struct Case {
    double gap;
    TimeUnit base;
  };
  for (const Case &c :
       {Case{1, TimeUnit::Days}, Case{27, TimeUnit::Days}, Case{28, TimeUnit::Months},
        Case{31, TimeUnit::Months}, Case{364, TimeUnit::Months}, Case{365, TimeUnit::Years},
        Case{366, TimeUnit::Years}}) {
    const DataRange readings{Serial(2001, 1, 1), Serial(2001, 1, 1) + 10 * c.gap, c.gap};
    EXPECT_EQ(LayoutDateAxis(DateAxis({}, {}, {}, {}, "yyyy-mm-dd"), readings, false).base_unit,
              c.base)
        << "gap " << c.gap;
  }
  // The chart's own base unit wins.
  AxisDrawing stated = DateAxis({}, {}, {}, {}, "yyyy-mm-dd");
  stated.base_time_unit = TimeUnit::Days;
  EXPECT_EQ(LayoutDateAxis(stated, DataRange{Serial(2001, 1, 1), Serial(2011, 1, 1), 365}, false)
                .base_unit,
            TimeUnit::Days);
}

// The automatic bounds are the first and last reading's periods of the base unit.
TEST(DateAxisTicks, AutomaticBoundsOfYearlyReadings) {
  const AxisScale scale =
      LayoutDateAxis(DateAxis({}, {}, {}, {}, "yyyy"),
                     DataRange{Serial(2001, 6, 15), Serial(2003, 6, 15), 365}, false);
  EXPECT_DOUBLE_EQ(scale.minimum, Serial(2001, 1, 1));
  EXPECT_DOUBLE_EQ(scale.maximum, Serial(2003, 1, 1));
  EXPECT_EQ(Labels(scale), (std::vector<std::string>{"2001", "2002", "2003"}));
}

TEST(DateAxisTicks, AbsurdUnitIsTakenAsAutomatic) {
  const AxisScale scale =
      LayoutDateAxis(DateAxis(0, 3e6, 1, TimeUnit::Days, "yyyy"), std::nullopt, false);
  EXPECT_LE(scale.ticks.size(), 11u);
  EXPECT_GE(scale.ticks.size(), 2u);
}

// A category axis: a tick at each category, 1, 2, 3, …, half a category of room at both ends,
// labelled with the categories' texts (their numbers where texts are missing).
TEST(CategoryAxisTicks, OneTickPerCategoryLabelledWithItsText) {
  AxisDrawing axis;
  axis.kind = AxisKind::Category;
  axis.category_labels = {"一月", "二月"};
  const AxisScale scale = LayoutCategoryAxis(axis, 3, false);
  EXPECT_DOUBLE_EQ(scale.minimum, 0.5);
  EXPECT_DOUBLE_EQ(scale.maximum, 3.5);
  EXPECT_EQ(Labels(scale), (std::vector<std::string>{"一月", "二月", "3"}));
  ASSERT_EQ(scale.ticks.size(), 3u);
  EXPECT_DOUBLE_EQ(scale.ticks[0].position, 1);
  EXPECT_DOUBLE_EQ(scale.ticks[2].position, 3);
  // No categories: the room of one.
  const AxisScale empty = LayoutCategoryAxis(AxisDrawing{}, 0, false);
  EXPECT_DOUBLE_EQ(empty.maximum, 1.5);
  EXPECT_EQ(Labels(empty), (std::vector<std::string>{"1"}));
}

TEST(NiceStep, OneTwoOrFiveTimesAPowerOfTen) {
  EXPECT_DOUBLE_EQ(NiceStep(105, 10), 20);
  EXPECT_DOUBLE_EQ(NiceStep(24.6, 10), 5);
  EXPECT_DOUBLE_EQ(NiceStep(0.9, 10), 0.1);
  EXPECT_DOUBLE_EQ(NiceStep(10, 10), 1);
}

} // namespace
} // namespace trevallo::render
