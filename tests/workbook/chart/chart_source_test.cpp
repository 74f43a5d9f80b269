#include "workbook/chart/chart_source.h"

#include <gtest/gtest.h>

namespace trevallo::workbook::chart {
namespace {

Cell Text(std::uint32_t row, std::uint32_t column, std::string text) {
  return {row, column, std::move(text), false};
}
Cell Number(std::uint32_t row, std::uint32_t column, double value) {
  return {row, column, value, false};
}
Cell Date(std::uint32_t row, std::uint32_t column, double serial) {
  return {row, column, serial, true};
}

CellArea Columns(std::uint32_t first) {
  CellArea area;
  area.first_column = first;
  area.last_column = first + 1;
  area.last_row = kMaxRows - 1;
  area.whole_columns = true;
  return area;
}

struct SourceCase {
  const char *name;
  std::vector<Cell> cells; // sorted by row, then column
  std::uint32_t first_column;
  std::vector<SeriesBinding> expected;
  friend void PrintTo(const SourceCase &c, std::ostream *out) { *out << c.name; }
};

class BindingsTest : public ::testing::TestWithParam<SourceCase> {};

TEST_P(BindingsTest, BindWhatExcelBinds) {
  const SourceCase &c = GetParam();
  const SourceColumns source = ExamineSource(c.cells, "EX1", Columns(c.first_column));
  EXPECT_EQ(BindingsOf(source), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, BindingsTest,
    ::testing::Values(
        SourceCase{"HeaderAndDates",
                   {Text(0, 0, "日期"), Text(0, 1, "测值"), Date(1, 0, 36892), Number(1, 1, 1),
                    Date(2, 0, 36893), Number(2, 1, 2)},
                   0,
                   {{"'EX1'!$B$1", {"'EX1'!$A$2:$A$3", false}, {"'EX1'!$B$2:$B$3", false}}}},
        SourceCase{"TextCategoriesAreStrings",
                   {Text(0, 0, "a"), Number(0, 1, 1), Text(1, 0, "b"), Number(1, 1, 2)},
                   0,
                   {{"", {"'EX1'!$A$1:$A$2", true}, {"'EX1'!$B$1:$B$2", false}}}},
        SourceCase{"NumbersOnlyGiveOneSeriesPerColumn",
                   {Number(0, 0, 5), Number(0, 1, 1), Number(1, 0, 6)},
                   0,
                   {{"", {}, {"'EX1'!$A$1:$A$2", false}}, {"", {}, {"'EX1'!$B$1:$B$2", false}}}},
        // The last row is the last holding a value in either column: a reading without its date
        // is in the series.
        SourceCase{"AReadingBelowTheLastDate",
                   {Text(0, 0, "日期"), Text(0, 1, "测值"), Date(1, 0, 36892), Number(1, 1, 1),
                    Number(3, 1, 3)},
                   0,
                   {{"'EX1'!$B$1", {"'EX1'!$A$2:$A$4", false}, {"'EX1'!$B$2:$B$4", false}}}},
        // A single row is a cell's reference, as Excel writes it.
        SourceCase{"OneReadingUnderTheHeader",
                   {Text(0, 0, "日期"), Text(0, 1, "测值"), Date(1, 0, 36892), Number(1, 1, 1)},
                   0,
                   {{"'EX1'!$B$1", {"'EX1'!$A$2", false}, {"'EX1'!$B$2", false}}}},
        SourceCase{"AHeaderOnlyBindsNothing", {Text(0, 0, "日期"), Text(0, 1, "测值")}, 0, {}},
        SourceCase{"EmptyColumnsBindNothing", {Number(4, 5, 1)}, 0, {}},
        // The references name the source's own columns, wherever they are.
        SourceCase{"ColumnsCD",
                   {Number(0, 0, 99), Text(0, 2, "日期"), Text(0, 3, "测值"), Date(1, 2, 36892),
                    Number(1, 3, 1), Date(2, 2, 36893), Number(5, 0, 7)},
                   2,
                   {{"'EX1'!$D$1", {"'EX1'!$C$2:$C$3", false}, {"'EX1'!$D$2:$D$3", false}}}}),
    [](const auto &info) { return std::string(info.param.name); });

ChartModel TwoGroups() {
  ChartModel chart;
  chart.groups.resize(2);
  chart.groups[0].axis_ids = {1, 2};
  chart.groups[1].axis_ids = {1, 3};
  chart.groups[0].series.resize(1);
  chart.groups[0].series[0].index = 0;
  chart.groups[0].series[0].format.line = LineFormat{false, Rgb{1, 2, 3}, 2.25, {}};
  chart.groups[1].series.resize(1);
  chart.groups[1].series[0].index = 4;
  for (const std::uint32_t id : {1u, 2u, 3u}) {
    chart.axes.push_back({});
    chart.axes.back().id = id;
  }
  return chart;
}

TEST(BindSeriesTest, KeepsTheFormattingOfTheSeriesItRebindsAndMakesMoreFromTheTemplate) {
  ChartModel chart = TwoGroups();
  chart.groups[0].series[0].name = "old name";
  Series model;
  model.marker = Marker{MarkerSymbol::Circle, 5, {}};
  const std::vector<SeriesBinding> bindings = {
      {"n1", {}, {"v1", false}}, {"n2", {}, {"v2", false}}, {"", {}, {"v3", false}}};
  BindSeries(chart, bindings, model);
  ASSERT_EQ(chart.SeriesCount(), 3u);
  const Series &first = chart.SeriesAt(0);
  EXPECT_EQ(first.name, "");
  EXPECT_EQ(first.name_reference, "n1");
  EXPECT_EQ(first.format.line->color, (Rgb{1, 2, 3}));
  EXPECT_EQ(chart.groups[1].series[0].values.formula, "v2");
  const Series &made = chart.groups[0].series[1];
  EXPECT_EQ(made.values.formula, "v3");
  EXPECT_EQ(made.marker, model.marker);
  EXPECT_EQ(made.index, 5u); // after every series of the chart
}

TEST(BindSeriesTest, AnEmptiedLaterGroupGoesWithTheAxesOnlyItUsed) {
  ChartModel chart = TwoGroups();
  BindSeries(chart, {{"", {}, {"v1", false}}}, Series{});
  ASSERT_EQ(chart.groups.size(), 1u);
  std::vector<std::uint32_t> ids;
  for (const Axis &axis : chart.axes)
    ids.push_back(axis.id);
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{1, 2}));
}

TEST(BindSeriesTest, NoBindingsLeaveTheFirstGroupEmpty) {
  ChartModel chart = TwoGroups();
  BindSeries(chart, {}, Series{});
  ASSERT_EQ(chart.groups.size(), 1u);
  EXPECT_EQ(chart.SeriesCount(), 0u);
}

TEST(AppendSeriesTest, RefusesAChartWithoutGroups) {
  ChartModel chart;
  EXPECT_THROW(AppendSeries(chart, Series{}), std::logic_error);
}

} // namespace
} // namespace trevallo::workbook::chart
