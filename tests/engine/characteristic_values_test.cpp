#include "engine/characteristic_values.h"

#include "tests/support/case_names.h"
#include <gtest/gtest.h>

namespace trevallo {
namespace {

// Date serials of the 1900 system, worked out by hand: 2020-01-01 is 43831, 2021-01-01 44197.
constexpr double kJan1st2020 = 43831;
constexpr double kJan1st2021 = 44197;

// The expected values of one row, computed by hand from the fixture's cells.
struct ExpectedRow {
  int year;
  std::size_t count;
  double maximum, maximum_date, minimum, minimum_date, amplitude, mean;
  double first, first_date, last, last_date;
  std::size_t gaps;
};

void ExpectRow(const CharacteristicRow &row, const ExpectedRow &expected) {
  SCOPED_TRACE("year " + std::to_string(expected.year));
  EXPECT_EQ(row.year, expected.year);
  EXPECT_EQ(row.count, expected.count);
  EXPECT_EQ(row.gaps, expected.gaps);
  if (expected.count == 0) return;
  EXPECT_DOUBLE_EQ(row.maximum.value, expected.maximum);
  EXPECT_EQ(row.maximum.date, expected.maximum_date);
  EXPECT_DOUBLE_EQ(row.minimum.value, expected.minimum);
  EXPECT_EQ(row.minimum.date, expected.minimum_date);
  EXPECT_NEAR(row.amplitude, expected.amplitude, 1e-12);
  EXPECT_NEAR(row.mean, expected.mean, 1e-12);
  EXPECT_DOUBLE_EQ(row.first.value, expected.first);
  EXPECT_EQ(row.first.date, expected.first_date);
  EXPECT_DOUBLE_EQ(row.last.value, expected.last);
  EXPECT_EQ(row.last.date, expected.last_date);
}

PointCells Cells(std::vector<Value> dates, std::vector<Value> values) {
  PointCells cells;
  cells.sheet = "EX1";
  cells.dates = std::move(dates);
  cells.values = std::move(values);
  return cells;
}

// Gaps (a blank, a text, a blank row), ties of the maximum and the minimum (the earlier date
// wins), negative values, a year with one reading and blank rows after the data.
TEST(CharacteristicValues, YearsAndPeriodOfGapsTiesAndNegatives) {
  const PointCells cells =
      Cells({kJan1st2020, kJan1st2020 + 1, kJan1st2020 + 2, kJan1st2020 + 3, kJan1st2020 + 4,
             kJan1st2020 + 5, kJan1st2020 + 6, Value(), kJan1st2021, Value(), Value()},
            {1.5, Value(), -2.25, 3.1, "n/a", 3.1, -2.25, Value(), 0.5, Value(), Value()});
  const PointCharacteristics found = ComputeCharacteristics(cells);
  EXPECT_EQ(found.sheet, "EX1");
  ASSERT_EQ(found.years.size(), 2u);
  // 2020: 1.5, −2.25, 3.1, 3.1, −2.25: sum 3.2.
  ExpectRow(found.years[0], {2020, 5, 3.1, kJan1st2020 + 3, -2.25, kJan1st2020 + 2, 5.35, 0.64, 1.5,
                             kJan1st2020, -2.25, kJan1st2020 + 6, 2});
  ExpectRow(found.years[1], {2021, 1, 0.5, kJan1st2021, 0.5, kJan1st2021, 0, 0.5, 0.5, kJan1st2021,
                             0.5, kJan1st2021, 0});
  // The period: sum 3.7 over 6 readings; the blank row counts as a gap of no year.
  ExpectRow(found.period, {0, 6, 3.1, kJan1st2020 + 3, -2.25, kJan1st2020 + 2, 5.35, 3.7 / 6, 1.5,
                           kJan1st2020, 0.5, kJan1st2021, 3});
  EXPECT_EQ(found.decimals, 2); // −2.25 shows the most
  EXPECT_EQ(found.date_format, kDefaultDateFormat);
}

// Out of date order, the first and last readings go by date; integers count as readings.
TEST(CharacteristicValues, FirstAndLastGoByDate) {
  const PointCells cells = Cells({kJan1st2020 + 9, kJan1st2020, kJan1st2020 + 9, kJan1st2020},
                                 {5.0, std::int32_t{7}, 6.0, 8.0});
  const PointCharacteristics found = ComputeCharacteristics(cells);
  ExpectRow(found.period, {0, 4, 8, kJan1st2020, 5, kJan1st2020 + 9, 3, 6.5, 7, kJan1st2020, 6,
                           kJan1st2020 + 9, 0});
  EXPECT_EQ(found.decimals, 0);
}

// A point without a numeric reading: its year and period rows count only the gaps.
TEST(CharacteristicValues, PointWithoutReadings) {
  const PointCharacteristics found =
      ComputeCharacteristics(Cells({kJan1st2020, kJan1st2020 + 1, "日期"}, {Value(), "x", 1.0}));
  ASSERT_EQ(found.years.size(), 1u);
  ExpectRow(found.years[0], {2020, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2});
  ExpectRow(found.period, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3});
  const PointCharacteristics empty = ComputeCharacteristics(Cells({}, {}));
  EXPECT_TRUE(empty.years.empty());
  ExpectRow(empty.period, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
}

// The values' own format decides the decimals; the dates keep theirs; years follow the 1904
// system when the workbook has it (serial 0 is 1904-01-01).
TEST(CharacteristicValues, FormatsAndDateSystem) {
  PointCells cells = Cells({0.0, 366.0}, {1.5, 2.0});
  cells.value_format = "0.000";
  cells.date_format = "yyyy/m/d";
  cells.date1904 = true;
  const PointCharacteristics found = ComputeCharacteristics(cells);
  EXPECT_EQ(found.decimals, 3);
  EXPECT_EQ(found.date_format, "yyyy/m/d");
  ASSERT_EQ(found.years.size(), 2u);
  EXPECT_EQ(found.years[0].year, 1904);
  EXPECT_EQ(found.years[1].year, 1905); // 1904 is a leap year: day 366 is 1905-01-01
}

TEST(CharacteristicValues, DecimalsOfReadingsWithoutFormat) {
  EXPECT_EQ(ComputeCharacteristics(Cells({1.0, 2.0}, {0.1 + 0.2, 12.0})).decimals, 1);
  EXPECT_EQ(ComputeCharacteristics(Cells({1.0}, {0.00012})).decimals, 5);
  EXPECT_EQ(ComputeCharacteristics(Cells({1.0}, {1e-30})).decimals, kMaxDecimals);
  EXPECT_EQ(ComputeCharacteristics(Cells({1.0}, {-125000.0})).decimals, 0);
}

struct FormatCase {
  const char *code;
  std::optional<int> decimals;
};

class DecimalsOfFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DecimalsOfFormatTest, CountsTheFirstSectionsDecimals) {
  EXPECT_EQ(DecimalsOfFormat(GetParam().code), GetParam().decimals) << GetParam().code;
}

INSTANTIATE_TEST_SUITE_P(Codes, DecimalsOfFormatTest,
                         ::testing::Values(FormatCase{"0.00", 2}, FormatCase{"#,##0", 0},
                                           FormatCase{"0", 0}, FormatCase{"General", std::nullopt},
                                           FormatCase{"@", std::nullopt},
                                           FormatCase{"", std::nullopt},
                                           FormatCase{"0.0_);[Red](0.0)", 1},
                                           FormatCase{"\"m.\"0.000", 3}, FormatCase{"0.00%", 2},
                                           FormatCase{"[$-804]0.0", 1}, FormatCase{"#.##0", 3},
                                           FormatCase{"0.0\\.0", 1}),
                         [](const auto &info) { return testing::CaseName(info.param.code); });

} // namespace
} // namespace trevallo
