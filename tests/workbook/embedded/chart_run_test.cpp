// The run's chart operations on a chart part, in the order the batch run performs them, with the
// axes set by the engine's own axis configuration.
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/axis_configuration.h"
#include "tests/support/case_names.h"
#include "tests/workbook/support/chart_test_support.h"
#include "workbook/embedded/chart_automation.h"
#include "workbook/embedded/chart_state.h"
#include "workbook/model/cell_reference.h"

namespace trevallo::workbook {
namespace {

using chart::SourceColumns;

using testing::LoadChartFixture;
using testing::ParseXml;
using testing::SchemaOrderFault;
using testing::ValAt;

// Just enough of the application around one chart part for the axis configuration: the active
// chart, its axes and the worksheet functions, whose extremes the test gives.
class PartAxis : public Axis {
public:
  PartAxis(ChartPart &part, XlAxisType type, DateSystem dates)
      : part_(part), type_(type), dates_(dates) {}
  void SetProperty(AxisProperty property, const Value &value) override {
    chart_automation::SetAxisProperty(part_, type_, xlPrimary, property, value, dates_);
  }
  void Select() override {}
  std::int32_t ScaleType() override {
    return chart_automation::AxisLogBase(part_, type_, xlPrimary) ? xlScaleLogarithmic
                                                                  : xlScaleLinear;
  }
  double LogBase() override {
    return chart_automation::AxisLogBase(part_, type_, xlPrimary).value_or(10);
  }

private:
  ChartPart &part_;
  XlAxisType type_;
  DateSystem dates_;
};

class PartChart : public Chart {
public:
  PartChart(ChartPart &part, DateSystem dates) : part_(part), dates_(dates) {}
  void CopyBefore(Sheet &) override { Unused(); }
  void SetName(const std::string &) override { Unused(); }
  void Activate() override {}
  void SetSourceData(Range &, XlRowCol) override { Unused(); }
  std::unique_ptr<SeriesCollection> GetSeriesCollection() override { Unused(); }
  void ChartWizard(ChartWizardArgument argument, const Value &value) override {
    chart_automation::ChartWizard(part_, argument, value);
  }
  std::unique_ptr<Axis> Axes(XlAxisType type, XlAxisGroup group, std::int32_t locale) override {
    EXPECT_EQ(locale, kLocaleEnglishUS);
    if (!chart_automation::HasAxis(part_, type, group))
      throw AutomationError("Chart.Axes", "no such axis");
    return std::make_unique<PartAxis>(part_, type, dates_);
  }
  std::string Name() override { Unused(); }
  void ExportPicture(const std::string &, PictureFormat) override { Unused(); }

private:
  [[noreturn]] static void Unused() { throw std::logic_error("not used by the axis step"); }
  ChartPart &part_;
  DateSystem dates_;
};

class FixedExtremes : public WorksheetFunction {
public:
  FixedExtremes(double maximum, double minimum) : maximum_(maximum), minimum_(minimum) {}
  double Max(Range &) override { return maximum_; }
  double Min(Range &) override { return minimum_; }
  double Count(Range &) override { return 1; }

private:
  double maximum_, minimum_;
};

class PartContext : public ApplicationContext {
public:
  PartContext(ChartPart &part, DateSystem dates, double maximum, double minimum)
      : part_(part), dates_(dates), maximum_(maximum), minimum_(minimum) {}
  std::unique_ptr<Workbook> ActiveWorkbook() override {
    throw std::logic_error("not used by the axis step");
  }
  std::unique_ptr<Chart> ActiveChart() override {
    return std::make_unique<PartChart>(part_, dates_);
  }
  std::unique_ptr<WorksheetFunction> GetWorksheetFunction() override {
    return std::make_unique<FixedExtremes>(maximum_, minimum_);
  }

private:
  ChartPart &part_;
  DateSystem dates_;
  double maximum_, minimum_;
};

struct NoCells : Range {};

struct RunInputs {
  std::string sheet = "EX1";
  double y_maximum = 136.5;
  double y_minimum = 121;
  Value unit_code = Value(std::int32_t{xlYears});
  DateSystem dates = DateSystem::Date1900;
};

// One chart pass of the batch run: bind the data, name the series, the four ChartWizard calls,
// then both axes.
void RunChartPass(ChartPart &part, const RunInputs &in) {
  chart_automation::SetSourceData(part, {in.sheet, 8000, true, true});
  chart_automation::NewSeries(part);
  chart_automation::SetSeriesXValues(part, 1, AbsoluteReference(in.sheet, ParseA1Area("A2:A8000")));
  chart_automation::SetSeriesValues(part, 1, AbsoluteReference(in.sheet, ParseA1Area("B2:B8000")));
  chart_automation::SetSeriesName(part, 1, Value("测值(mm)"));
  PartContext context(part, in.dates, in.y_maximum, in.y_minimum);
  context.ActiveChart()->ChartWizard(ChartWizardArgument::HasLegend, Value(false));
  context.ActiveChart()->ChartWizard(ChartWizardArgument::Title,
                                     Value("图6-5   " + in.sheet + "测点过程线"));
  context.ActiveChart()->ChartWizard(ChartWizardArgument::ValueTitle, Value("测值(mm)"));
  context.ActiveChart()->ChartWizard(ChartWizardArgument::CategoryTitle, Value("日期"));
  ConfigureCategoryAxis(context, {"2000-1-1", "2008-12-31", "1", in.unit_code});
  NoCells y_range;
  ConfigureValueAxis(context, y_range);
}

class ChartRunTest : public ::testing::TestWithParam<const char *> {};

TEST_P(ChartRunTest, GivesTheChartEverySettingOfTheRun) {
  ChartPart part = LoadChartFixture(GetParam());
  const AxisState templ = ChartStateOf(part.Model()).value_axis;
  RunChartPass(part, {});
  const ChartState state = ChartStateOf(part.Model());
  EXPECT_EQ(state.title, "图6-5   EX1测点过程线");
  EXPECT_FALSE(state.has_legend);
  ASSERT_EQ(state.series.size(), 2u); // the bound one and NewSeries' empty one
  EXPECT_EQ(state.series[0].name, "测值(mm)");
  EXPECT_EQ(state.series[0].categories, "'EX1'!$A$2:$A$8000");
  EXPECT_EQ(state.series[0].values, "'EX1'!$B$2:$B$8000");
  EXPECT_EQ(state.series[1].values, "");

  const AxisState &x = state.category_axis;
  EXPECT_TRUE(x.present);
  EXPECT_TRUE(x.date_axis);
  EXPECT_EQ(x.minimum, 36526);
  EXPECT_EQ(x.maximum, 39813);
  EXPECT_EQ(x.major_unit, 1);
  EXPECT_EQ(x.major_time_unit, xlYears);
  EXPECT_EQ(x.minor_unit, 1);
  EXPECT_EQ(x.minor_time_unit, xlYears);
  EXPECT_EQ(x.base_time_unit, std::nullopt);
  EXPECT_EQ(x.crosses_at, 36526); // the value axis crosses at the start date
  EXPECT_EQ(x.crosses, "");
  EXPECT_TRUE(x.between_categories);
  EXPECT_FALSE(x.reverse_order);
  EXPECT_EQ(x.title, "日期");

  // The template's direction, scale type and display units stay; a logarithmic axis (of
  // category_axis_line.xml) runs between the powers of ten around 121 to 136.5.
  const AxisState &y = state.value_axis;
  const double bottom = templ.log_scale ? 100 : 121;
  EXPECT_EQ(y.minimum, bottom);
  EXPECT_EQ(y.maximum, templ.log_scale ? 1000 : 136.51);
  EXPECT_EQ(y.major_unit, templ.log_scale ? std::nullopt : std::optional<double>(5.17));
  EXPECT_EQ(y.minor_unit, std::nullopt);
  EXPECT_EQ(y.crosses_at, bottom); // the category axis crosses at the axis minimum
  EXPECT_EQ(y.reverse_order, templ.reverse_order);
  EXPECT_EQ(y.log_scale, templ.log_scale);
  EXPECT_EQ(y.display_unit, templ.display_unit);
  EXPECT_EQ(y.title, "测值(mm)");

  const auto xml = ParseXml(part);
  EXPECT_EQ(SchemaOrderFault(xml), "");
  // Crossing lands on the element of the axis that does the crossing.
  EXPECT_EQ(ValAt(xml, "//c:dateAx/c:crossesAt"), templ.log_scale ? "100" : "121");
  EXPECT_EQ(ValAt(xml, "//c:valAx[c:axId/@val='50010002']/c:crossesAt"), "36526");
}

TEST_P(ChartRunTest, ReadsBackTheSameAfterWriting) {
  ChartPart part = LoadChartFixture(GetParam());
  RunChartPass(part, {"It's <&>"});
  const ChartState before = ChartStateOf(part.Model());
  const ChartPart reread(part.ToXml(), "chart1.xml");
  const ChartState after = ChartStateOf(reread.Model());
  EXPECT_EQ(after.title, before.title);
  EXPECT_EQ(after.has_legend, before.has_legend);
  ASSERT_EQ(after.series.size(), before.series.size());
  EXPECT_EQ(after.series[0].values, "'It''s <&>'!$B$2:$B$8000");
  for (const auto &[a, b] : {std::pair{&after.category_axis, &before.category_axis},
                             std::pair{&after.value_axis, &before.value_axis}}) {
    EXPECT_EQ(a->date_axis, b->date_axis);
    EXPECT_EQ(a->minimum, b->minimum);
    EXPECT_EQ(a->maximum, b->maximum);
    EXPECT_EQ(a->major_unit, b->major_unit);
    EXPECT_EQ(a->major_time_unit, b->major_time_unit);
    EXPECT_EQ(a->crosses_at, b->crosses_at);
    EXPECT_EQ(a->title, b->title);
  }
  EXPECT_EQ(reread.ToXml(), part.ToXml());
}

TEST_P(ChartRunTest, AFlatSeriesLeavesTheScaleToTheApplication) {
  ChartPart part = LoadChartFixture(GetParam());
  const bool log_scale = ChartStateOf(part.Model()).value_axis.log_scale;
  RunChartPass(part, {"EX1", 5, 5});
  const AxisState y = ChartStateOf(part.Model()).value_axis;
  if (log_scale) { // a logarithmic axis holds one: the powers of ten around 5
    EXPECT_EQ(y.minimum, 1);
    EXPECT_EQ(y.maximum, 10);
    EXPECT_EQ(y.crosses_at, 1);
    return;
  }
  EXPECT_EQ(y.minimum, std::nullopt);
  EXPECT_EQ(y.maximum, std::nullopt);
  EXPECT_EQ(y.major_unit, std::nullopt);
  EXPECT_EQ(y.crosses, "min");
  EXPECT_EQ(y.crosses_at, std::nullopt);
  EXPECT_EQ(SchemaOrderFault(ParseXml(part)), "");
}

TEST_P(ChartRunTest, AnUnknownUnitGivesDays) {
  ChartPart part = LoadChartFixture(GetParam());
  RunInputs inputs;
  inputs.unit_code = Value();
  RunChartPass(part, inputs);
  EXPECT_EQ(ChartStateOf(part.Model()).category_axis.major_time_unit, xlDays);
  EXPECT_EQ(ChartStateOf(part.Model()).category_axis.minor_time_unit, xlDays);
}

TEST_P(ChartRunTest, A1904WorkbookGetsItsOwnSerials) {
  ChartPart part = LoadChartFixture(GetParam());
  RunInputs inputs;
  inputs.dates = DateSystem::Date1904;
  RunChartPass(part, inputs);
  const ChartState state = ChartStateOf(part.Model());
  EXPECT_EQ(state.category_axis.minimum, 35064);
  EXPECT_EQ(state.category_axis.maximum, 38351);
  EXPECT_EQ(state.category_axis.crosses_at, 35064);
  EXPECT_EQ(ValAt(ParseXml(part), "/c:chartSpace/c:date1904"), "1");
}

INSTANTIATE_TEST_SUITE_P(Templates, ChartRunTest,
                         ::testing::Values("date_axis_line.xml", "category_axis_line.xml",
                                           "secondary_axis_line.xml"),
                         [](const auto &info) {
                           const std::string file = info.param;
                           return file.substr(0, file.find('.'));
                         });

TEST(ChartRunTest, APieFailsAtItsCategoryAxis) {
  ChartPart part = LoadChartFixture("pie.xml");
  try {
    RunChartPass(part, {});
    FAIL() << "a pie took a date axis";
  } catch (const AutomationError &e) {
    EXPECT_EQ(e.operation(), "Chart.Axes");
  }
  EXPECT_EQ(ChartStateOf(part.Model()).title, "图6-5   EX1测点过程线"); // what came before stays
}

} // namespace
} // namespace trevallo::workbook
