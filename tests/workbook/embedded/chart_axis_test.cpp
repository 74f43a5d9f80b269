#include <cmath>

#include <gtest/gtest.h>

#include "tests/support/case_names.h"
#include "tests/workbook/support/chart_test_support.h"
#include "workbook/embedded/chart_automation.h"
#include "workbook/embedded/chart_state.h"

namespace trevallo::workbook {
namespace {

using chart::SourceColumns;

using testing::CountAt;
using testing::LoadChartFixture;
using testing::ParseXml;
using testing::SchemaOrderFault;
using testing::ValAt;

constexpr auto C = xlCategory;
constexpr auto V = xlValue;
using P = AxisProperty;
const char *const kAbsent = "<absent>";

// One property set on the primary axis of category_axis_line.xml (a text category axis, a value
// axis with min 100, max 200, unit 20, log scale, thousands, reversed) and the attribute it
// leaves at `xpath`.
struct PropertyCase {
  XlAxisType type;
  AxisProperty property;
  Value value;
  const char *xpath;
  const char *expected; // kAbsent: no such element
};

std::string CaseName(XlAxisType type, AxisProperty property, const Value &value) {
  std::string name = std::string(type == C ? "category_" : "value_") + AxisPropertyName(property);
  if (value.IsEmpty()) return name + "_empty";
  if (value.IsBool()) return name + (value.AsBool() ? "_true" : "_false");
  if (value.IsInt()) return name + "_int_" + trevallo::testing::CaseName(value.AsInt());
  if (value.IsDouble()) {
    if (std::isnan(value.AsDouble())) return name + "_nan";
    return name + "_" + trevallo::testing::CaseName(value.AsDouble());
  }
  return name + "_text_" + trevallo::testing::CaseName(value.AsText());
}

void PrintTo(const PropertyCase &c, std::ostream *out) {
  *out << (c.type == C ? "category " : "value ") << AxisPropertyName(c.property) << " -> "
       << c.xpath;
}

class AxisPropertyTest : public ::testing::TestWithParam<PropertyCase> {};

TEST_P(AxisPropertyTest, WritesTheElementInSchemaOrder) {
  const PropertyCase &c = GetParam();
  ChartPart part = LoadChartFixture("category_axis_line.xml");
  chart_automation::SetAxisProperty(part, c.type, xlPrimary, c.property, c.value,
                                    DateSystem::Date1900);
  const auto xml = ParseXml(part);
  EXPECT_EQ(ValAt(xml, c.xpath), c.expected);
  EXPECT_EQ(SchemaOrderFault(xml), "");
  EXPECT_EQ(CountAt(xml, "//c:date1904"), 0u); // a 1900 workbook needs no mention
}

const std::vector<PropertyCase> kPropertyCases = {
    // Bounds: a category axis given a date bound becomes a date axis.
    {C, P::MinimumScale, Value("2000-1-1"), "//c:dateAx/c:scaling/c:min", "36526"},
    {C, P::MinimumScale, Value("2000-1-1"), "//c:dateAx/c:auto", "0"},
    {C, P::MinimumScale, Value("2000-1-1"), "//c:dateAx/c:lblAlgn", kAbsent},
    {C, P::MinimumScale, Value("1/1/2000"), "//c:dateAx/c:axId", "50010001"},
    {C, P::MaximumScale, Value(39813.0), "//c:dateAx/c:scaling/c:max", "39813"},
    {C, P::MaximumScale, Value("2008年12月31日"), "//c:dateAx/c:scaling/c:max", "39813"},
    {V, P::MinimumScale, Value("121"), "//c:valAx/c:scaling/c:min", "121"},
    {V, P::MinimumScale, Value(" -1.3 "), "//c:valAx/c:scaling/c:min", "-1.3"},
    {V, P::MinimumScale, Value(), "//c:valAx/c:scaling/c:min", "0"}, // empty reads as 0
    {V, P::MinimumScale, Value("121"), "//c:catAx/c:scaling/c:min", kAbsent},
    {V, P::MaximumScale, Value("136.51"), "//c:valAx/c:scaling/c:max", "136.51"},
    {V, P::MaximumScale, Value(std::int32_t{300}), "//c:valAx/c:scaling/c:max", "300"},
    {V, P::MinimumScaleIsAuto, Value(true), "//c:valAx/c:scaling/c:min", kAbsent},
    {V, P::MinimumScaleIsAuto, Value(false), "//c:valAx/c:scaling/c:min", "100"},
    {V, P::MaximumScaleIsAuto, Value(true), "//c:valAx/c:scaling/c:max", kAbsent},
    {V, P::MaximumScaleIsAuto, Value(true), "//c:valAx/c:scaling/c:min", "100"},
    // Units.
    {V, P::MajorUnit, Value("5.17"), "//c:valAx/c:majorUnit", "5.17"},
    {V, P::MajorUnit, Value("1E-05"), "//c:valAx/c:majorUnit", "1e-05"},
    {V, P::MajorUnitIsAuto, Value(true), "//c:valAx/c:majorUnit", kAbsent},
    {V, P::MinorUnit, Value(2.5), "//c:valAx/c:minorUnit", "2.5"},
    {V, P::MinorUnitIsAuto, Value(true), "//c:valAx/c:minorUnit", kAbsent},
    {C, P::MajorUnit, Value("1"), "//c:dateAx/c:majorUnit", "1"},
    {C, P::MinorUnit, Value("3"), "//c:dateAx/c:minorUnit", "3"},
    {C, P::MajorUnitScale, Value(std::int32_t{xlYears}), "//c:dateAx/c:majorTimeUnit", "years"},
    {C, P::MajorUnitScale, Value(std::int32_t{xlMonths}), "//c:dateAx/c:majorTimeUnit", "months"},
    {C, P::MajorUnitScale, Value(std::int32_t{xlDays}), "//c:dateAx/c:majorTimeUnit", "days"},
    {C, P::MajorUnitScale, Value(), "//c:dateAx/c:majorTimeUnit", "days"}, // an unknown unit
    {C, P::MajorUnitScale, Value("1"), "//c:dateAx/c:majorTimeUnit", "months"},
    {C, P::MinorUnitScale, Value(std::int32_t{xlYears}), "//c:dateAx/c:minorTimeUnit", "years"},
    {C, P::MinorUnitScale, Value(), "//c:dateAx/c:minorTimeUnit", "days"},
    {C, P::BaseUnitIsAuto, Value(false), "//c:dateAx/c:baseTimeUnit", "days"},
    {C, P::BaseUnitIsAuto, Value(true), "//c:dateAx/c:baseTimeUnit", kAbsent},
    // Crossing: stated on the other axis' element.
    {C, P::Crosses, Value(std::int32_t{xlAxisCrossesMinimum}), "//c:valAx/c:crosses", "min"},
    {C, P::Crosses, Value(std::int32_t{2}), "//c:valAx/c:crosses", "max"},
    {C, P::Crosses, Value(std::int32_t{-4105}), "//c:valAx/c:crosses", "autoZero"},
    {C, P::Crosses, Value(std::int32_t{xlAxisCrossesCustom}), "//c:valAx/c:crossesAt", "1"},
    {C, P::Crosses, Value(std::int32_t{xlAxisCrossesCustom}), "//c:valAx/c:crosses", kAbsent},
    {C, P::CrossesAt, Value("2000-1-1"), "//c:valAx/c:crossesAt", "36526"},
    {C, P::CrossesAt, Value("2000-1-1"), "//c:valAx/c:crosses", kAbsent},
    {C, P::CrossesAt, Value("2000-1-1"), "//c:catAx/c:crosses", "autoZero"},
    {V, P::Crosses, Value(std::int32_t{xlAxisCrossesMinimum}), "//c:catAx/c:crosses", "min"},
    {V, P::Crosses, Value(std::int32_t{xlAxisCrossesCustom}), "//c:catAx/c:crossesAt", "100"},
    {V, P::CrossesAt, Value("121"), "//c:catAx/c:crossesAt", "121"},
    {V, P::CrossesAt, Value("121"), "//c:valAx/c:crossesAt", kAbsent},
    {C, P::AxisBetweenCategories, Value(true), "//c:valAx/c:crossBetween", "between"},
    {C, P::AxisBetweenCategories, Value(false), "//c:valAx/c:crossBetween", "midCat"},
    // Orientation, scale type, display units.
    {V, P::ReversePlotOrder, Value(false), "//c:valAx/c:scaling/c:orientation", "minMax"},
    {C, P::ReversePlotOrder, Value(true), "//c:catAx/c:scaling/c:orientation", "maxMin"},
    {C, P::ReversePlotOrder, Value(std::int32_t{0}), "//c:catAx/c:scaling/c:orientation", "minMax"},
    {V, P::ScaleType, Value(std::int32_t{xlScaleLinear}), "//c:valAx/c:scaling/c:logBase", kAbsent},
    {V, P::ScaleType, Value(std::int32_t{-4133}), "//c:valAx/c:scaling/c:logBase", "10"},
    {V, P::DisplayUnit, Value(std::int32_t{xlNone}), "//c:valAx/c:dispUnits", kAbsent},
    {V, P::DisplayUnit, Value(std::int32_t{-6}), "//c:valAx/c:dispUnits/c:builtInUnit", "millions"},
    {V, P::DisplayUnit, Value(std::int32_t{-2}), "//c:valAx/c:dispUnits/c:builtInUnit", "hundreds"},
};

// "category_MinimumScale_text_2000_minus_1_minus_1_dateAx_scaling_min": the axis, the property,
// the value and the element looked at.
INSTANTIATE_TEST_SUITE_P(Properties, AxisPropertyTest, ::testing::ValuesIn(kPropertyCases),
                         [](const auto &info) {
                           std::string name =
                               CaseName(info.param.type, info.param.property, info.param.value);
                           std::string_view path = info.param.xpath;
                           while (!path.empty()) {
                             const std::size_t slash = path.find('/');
                             std::string_view step = path.substr(0, slash);
                             if (step.substr(0, 2) == "c:") step.remove_prefix(2);
                             if (!step.empty()) name += "_" + trevallo::testing::CaseName(step);
                             path = slash == std::string_view::npos ? "" : path.substr(slash + 1);
                           }
                           return name;
                         });

// The same properties on the other fixtures: the elements land in order whatever the template
// holds (a date axis, no crossing set, a secondary axis).
TEST(AxisPropertyOrderTest, EveryPropertyOnEveryLineFixtureKeepsSchemaOrder) {
  for (const char *fixture : {"date_axis_line.xml", "secondary_axis_line.xml"}) {
    ChartPart part = LoadChartFixture(fixture);
    for (const PropertyCase &c : kPropertyCases) {
      chart_automation::SetAxisProperty(part, c.type, xlPrimary, c.property, c.value,
                                        DateSystem::Date1900);
      const std::string fault = SchemaOrderFault(ParseXml(part));
      ASSERT_EQ(fault, "") << fixture << " after " << AxisPropertyName(c.property);
    }
  }
}

TEST(AxisPropertyTest, ADisplayUnitMadeNewShowsItsLabelAndOneChangedKeepsItsOwn) {
  ChartPart part = LoadChartFixture("date_axis_line.xml");
  chart_automation::SetAxisProperty(part, V, xlPrimary, P::DisplayUnit, Value(std::int32_t{-3}),
                                    DateSystem::Date1900);
  EXPECT_EQ(CountAt(ParseXml(part), "//c:valAx/c:dispUnits/c:dispUnitsLbl"), 1u);
  ChartPart had_units = LoadChartFixture("category_axis_line.xml");
  chart_automation::SetAxisProperty(had_units, V, xlPrimary, P::DisplayUnit,
                                    Value(std::int32_t{-6}), DateSystem::Date1900);
  const auto xml = ParseXml(had_units);
  EXPECT_EQ(CountAt(xml, "//c:valAx/c:dispUnits/c:builtInUnit"), 1u);
  EXPECT_EQ(ChartStateOf(had_units.Model()).value_axis.display_unit, "millions");
}

TEST(AxisPropertyTest, AutomaticUnitsOfADateAxisDropTheirTimeUnitToo) {
  ChartPart part = LoadChartFixture("date_axis_line.xml");
  const auto D = DateSystem::Date1900;
  chart_automation::SetAxisProperty(part, C, xlPrimary, P::MajorUnit, Value("2"), D);
  chart_automation::SetAxisProperty(part, C, xlPrimary, P::MajorUnitScale,
                                    Value(std::int32_t{xlMonths}), D);
  chart_automation::SetAxisProperty(part, C, xlPrimary, P::MinorUnit, Value("1"), D);
  chart_automation::SetAxisProperty(part, C, xlPrimary, P::MinorUnitScale,
                                    Value(std::int32_t{xlDays}), D);
  AxisState axis = ChartStateOf(part.Model()).category_axis;
  EXPECT_EQ(axis.major_unit, 2);
  EXPECT_EQ(axis.major_time_unit, xlMonths);
  EXPECT_EQ(axis.minor_time_unit, xlDays);
  chart_automation::SetAxisProperty(part, C, xlPrimary, P::MajorUnitIsAuto, Value(true), D);
  chart_automation::SetAxisProperty(part, C, xlPrimary, P::MinorUnitIsAuto, Value(true), D);
  axis = ChartStateOf(part.Model()).category_axis;
  EXPECT_FALSE(axis.major_unit || axis.major_time_unit || axis.minor_unit || axis.minor_time_unit);
}

TEST(AxisPropertyTest, SerialsFollowTheWorkbooksDateSystem) {
  ChartPart part = LoadChartFixture("category_axis_line.xml");
  chart_automation::SetAxisProperty(part, C, xlPrimary, P::MinimumScale, Value("2000-1-1"),
                                    DateSystem::Date1904);
  const auto xml = ParseXml(part);
  EXPECT_EQ(ValAt(xml, "//c:dateAx/c:scaling/c:min"), "35064");
  EXPECT_EQ(ValAt(xml, "/c:chartSpace/c:date1904"), "1");
  EXPECT_EQ(SchemaOrderFault(xml), "");
}

TEST(AxisPropertyTest, TheSecondaryAxesAreNeverTouched) {
  ChartPart part = LoadChartFixture("secondary_axis_line.xml");
  const auto D = DateSystem::Date1900;
  chart_automation::SetAxisProperty(part, V, xlPrimary, P::MinimumScale, Value("121"), D);
  chart_automation::SetAxisProperty(part, V, xlPrimary, P::MaximumScale, Value("136.51"), D);
  chart_automation::SetAxisProperty(part, V, xlPrimary, P::CrossesAt, Value("121"), D);
  chart_automation::SetAxisProperty(part, C, xlPrimary, P::CrossesAt, Value("2000-1-1"), D);
  const auto xml = ParseXml(part);
  EXPECT_EQ(ValAt(xml, "//c:valAx[c:axId/@val='60010002']/c:scaling/c:min"), "0");
  EXPECT_EQ(ValAt(xml, "//c:valAx[c:axId/@val='60010002']/c:scaling/c:max"), "50");
  EXPECT_EQ(ValAt(xml, "//c:valAx[c:axId/@val='60010002']/c:crosses"), "max");
  EXPECT_EQ(ValAt(xml, "//c:catAx[c:axId/@val='60010001']/c:crosses"), "autoZero");
  EXPECT_EQ(ValAt(xml, "//c:valAx[c:axId/@val='50010002']/c:scaling/c:min"), "121");
  EXPECT_EQ(ValAt(xml, "//c:catAx[c:axId/@val='50010001']/c:crossesAt"), "121");
}

// --- Refusals -----------------------------------------------------------------------------------

struct RefusedCase {
  XlAxisType type;
  AxisProperty property;
  Value value;
  const char *quoted; // what the message must hold
};

void PrintTo(const RefusedCase &c, std::ostream *out) {
  *out << (c.type == C ? "category " : "value ") << AxisPropertyName(c.property);
}

class AxisRefusalTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(AxisRefusalTest, RefusesNamingThePropertyAndChangesNothing) {
  const RefusedCase &c = GetParam();
  ChartPart part = LoadChartFixture("category_axis_line.xml");
  const std::string before = part.ToXml();
  try {
    chart_automation::SetAxisProperty(part, c.type, xlPrimary, c.property, c.value,
                                      DateSystem::Date1900);
    FAIL() << "accepted";
  } catch (const AutomationError &e) {
    EXPECT_EQ(e.operation(), std::string("Axis.") + AxisPropertyName(c.property));
    EXPECT_NE(e.message().find(c.quoted), std::string::npos) << e.message();
  }
  EXPECT_EQ(part.ToXml(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Values, AxisRefusalTest,
    ::testing::Values(RefusedCase{C, P::MinimumScale, Value("abc"), "“abc”"},
                      RefusedCase{C, P::MaximumScale, Value("2001-2-29"), "“2001-2-29”"},
                      RefusedCase{V, P::MaximumScale, Value("2000-13-1"), "“2000-13-1”"},
                      RefusedCase{V, P::MinimumScale, Value("5,17"), "“5,17”"},
                      RefusedCase{V, P::CrossesAt, Value("x"), "“x”"},
                      RefusedCase{C, P::CrossesAt, Value(""), "“”"},
                      RefusedCase{V, P::MinimumScale,
                                  Value(std::numeric_limits<double>::quiet_NaN()), "数值"},
                      RefusedCase{V, P::MajorUnit, Value("0"), "0"},
                      RefusedCase{V, P::MajorUnit, Value(-1.0), "-1"},
                      RefusedCase{V, P::MajorUnit, Value(), "0"},
                      RefusedCase{C, P::MajorUnit, Value("-5"), "-5"},
                      RefusedCase{V, P::MinorUnit, Value("-0.5"), "-0.5"},
                      RefusedCase{C, P::MajorUnitScale, Value(std::int32_t{3}), "3"},
                      RefusedCase{C, P::MinorUnitScale, Value("年"), "“年”"},
                      RefusedCase{V, P::MajorUnitScale, Value(std::int32_t{xlYears}), "分类轴"},
                      RefusedCase{V, P::BaseUnitIsAuto, Value(true), "分类轴"},
                      RefusedCase{C, P::Crosses, Value(std::int32_t{7}), "7"},
                      RefusedCase{V, P::ScaleType, Value(std::int32_t{1}), "1"},
                      RefusedCase{C, P::ScaleType, Value(std::int32_t{xlScaleLinear}), "数值轴"},
                      RefusedCase{V, P::DisplayUnit, Value(std::int32_t{5}), "5"},
                      RefusedCase{C, P::DisplayUnit, Value(std::int32_t{xlNone}), "数值轴"},
                      RefusedCase{V, P::AxisBetweenCategories, Value(true), "分类轴"},
                      RefusedCase{C, P::ReversePlotOrder, Value("maybe"), "“maybe”"},
                      RefusedCase{V, P::MinimumScaleIsAuto, Value("2000-1-1"), "“2000-1-1”"},
                      // A date axis takes Excel's dates only, 1900-1-1 (serial 1) to 9999-12-31.
                      RefusedCase{C, P::MinimumScale, Value("20000101"), "“20000101”"},
                      RefusedCase{C, P::MaximumScale, Value(2958466.0), "2958466"},
                      RefusedCase{C, P::MinimumScale, Value("0"), "1900-1-1 至 9999-12-31"},
                      RefusedCase{C, P::MaximumScale, Value(-1.0), "-1"}),
    [](const auto &info) {
      return CaseName(info.param.type, info.param.property, info.param.value);
    });

TEST(AxisRefusalTest, ADateAxisCrossingTakesExcelsDatesOnly) {
  ChartPart part = LoadChartFixture("date_axis_line.xml");
  const std::string before = part.ToXml();
  try {
    chart_automation::SetAxisProperty(part, C, xlPrimary, P::CrossesAt, Value("20000101"),
                                      DateSystem::Date1900);
    FAIL() << "accepted";
  } catch (const AutomationError &e) {
    EXPECT_NE(e.message().find("“20000101”"), std::string::npos) << e.message();
  }
  EXPECT_EQ(part.ToXml(), before);
  // The last day of 9999, to its last moment, and the first of 1904 in a 1904 workbook are dates.
  chart_automation::SetAxisProperty(part, C, xlPrimary, P::MaximumScale, Value(2958465.5),
                                    DateSystem::Date1900);
  chart_automation::SetAxisProperty(part, C, xlPrimary, P::MinimumScale, Value("1904-1-1"),
                                    DateSystem::Date1904);
  EXPECT_EQ(ChartStateOf(part.Model()).category_axis.minimum, 0.0);
  EXPECT_THROW(chart_automation::SetAxisProperty(part, C, xlPrimary, P::MaximumScale,
                                                 Value(2958465.0), DateSystem::Date1904),
               AutomationError);
}

TEST(AxisRefusalTest, AChartWithoutTheAxisRefusesEveryProperty) {
  ChartPart pie = LoadChartFixture("pie.xml");
  try {
    chart_automation::SetAxisProperty(pie, V, xlPrimary, P::MinimumScale, Value("1"),
                                      DateSystem::Date1900);
    FAIL() << "accepted";
  } catch (const AutomationError &e) {
    EXPECT_EQ(e.operation(), "Axis.MinimumScale");
    EXPECT_NE(e.message().find("没有该坐标轴"), std::string::npos) << e.message();
  }
  ChartPart secondary = LoadChartFixture("secondary_axis_line.xml");
  try {
    chart_automation::SetAxisProperty(secondary, C, static_cast<XlAxisGroup>(2),
                                      P::MaximumScaleIsAuto, Value(true), DateSystem::Date1900);
    FAIL() << "accepted on a deleted axis";
  } catch (const AutomationError &e) {
    EXPECT_EQ(e.operation(), "Axis.MaximumScaleIsAuto");
  }
}

// The values Excel takes as booleans.
TEST(AxisPropertyTest, BooleansComeAsBooleansNumbersOrTheirNames) {
  const std::pair<Value, const char *> cases[] = {
      {Value(true), "maxMin"}, {Value(false), "minMax"},  {Value(std::int32_t{-1}), "maxMin"},
      {Value(0.0), "minMax"},  {Value("True"), "maxMin"}, {Value(" false "), "minMax"},
      {Value("1"), "maxMin"},  {Value(), "minMax"}};
  for (const auto &[value, orientation] : cases) {
    ChartPart part = LoadChartFixture("date_axis_line.xml");
    chart_automation::SetAxisProperty(part, V, xlPrimary, P::ReversePlotOrder, value,
                                      DateSystem::Date1900);
    EXPECT_EQ(ValAt(ParseXml(part), "//c:valAx/c:scaling/c:orientation"), orientation);
  }
}

} // namespace
} // namespace trevallo::workbook
