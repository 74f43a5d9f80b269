// The one settings check of the window and the command line: each refused text names its field
// and what the field takes; the dates in order.
#include "engine/setting_check.h"

#include <gtest/gtest.h>

#include <ostream>

namespace trevallo {
namespace {

struct RefusedCase {
  const char *label;
  ChartRunField field;
  std::string text;
  std::string accepted; // a word of what the field takes
};

void PrintTo(const RefusedCase &c, std::ostream *out) { *out << c.label; }

class RefusedSettingTest : public ::testing::TestWithParam<RefusedCase> {};

void Set(ChartRunSettings &s, ChartRunField field, const std::string &text) {
  switch (field) {
  case ChartRunField::TitlePattern: s.title_pattern = text; break;
  case ChartRunField::StartNumber: s.start_number = text; break;
  case ChartRunField::StartDate: s.start_date = text; break;
  case ChartRunField::EndDate: s.end_date = text; break;
  case ChartRunField::IntervalUnit: s.interval_unit = text; break;
  case ChartRunField::Interval: s.interval = text; break;
  case ChartRunField::YAxisTitle: s.y_axis_title = text; break;
  case ChartRunField::XAxisTitle: s.x_axis_title = text; break;
  }
}

TEST_P(RefusedSettingTest, NamesTheFieldAndWhatItTakes) {
  const RefusedCase &c = GetParam();
  ChartRunSettings settings;
  Set(settings, c.field, c.text);
  const auto problem = FindSettingProblem(settings);
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(problem->kind, SettingProblem::Kind::Refused);
  EXPECT_EQ(problem->field, c.field);
  EXPECT_EQ(problem->value, c.text);
  EXPECT_NE(problem->accepted.find(c.accepted), std::string::npos) << problem->accepted;
}

using F = ChartRunField;
INSTANTIATE_TEST_SUITE_P(
    Fields, RefusedSettingTest,
    ::testing::Values(RefusedCase{"UnitSeason", F::IntervalUnit, "季", "年、月 或 日"},
                      RefusedCase{"IntervalZero", F::Interval, "0", "大于 0 的数"},
                      RefusedCase{"IntervalText", F::Interval, "一", "大于 0 的数"},
                      RefusedCase{"IntervalNegative", F::Interval, "-0.5", "大于 0 的数"},
                      RefusedCase{"StartDateMonth13", F::StartDate, "2000-13-1", "yyyy-m-d"},
                      RefusedCase{"EndDateFeb30", F::EndDate, "2001-2-30", "yyyy-m-d"},
                      RefusedCase{"EndDateBefore1900", F::EndDate, "1899-12-31", "1900-1-1"},
                      RefusedCase{"StartNumberBeyond", F::StartNumber, "40000", "-32768"},
                      RefusedCase{"YTitleEmpty", F::YAxisTitle, "", "不能为空"}),
    [](const ::testing::TestParamInfo<RefusedCase> &info) {
      return std::string(info.param.label);
    });

TEST(SettingCheck, TheDefaultsAndEveryDateFormPass) {
  EXPECT_FALSE(FindSettingProblem(ChartRunSettings{}).has_value());
  ChartRunSettings s;
  s.start_date = "2000/02/29";
  s.end_date = "2000年3月1日";
  s.interval = " 0.5 ";
  s.interval_unit = "日";
  EXPECT_FALSE(FindSettingProblem(s).has_value());
}

TEST(SettingCheck, AnEndDateNotAfterTheStartIsTheEndDatesProblem) {
  for (const char *end : {"1999-12-31", "2000-1-1"}) {
    ChartRunSettings s;
    s.end_date = end;
    const auto problem = FindSettingProblem(s);
    ASSERT_TRUE(problem.has_value()) << end;
    EXPECT_EQ(problem->kind, SettingProblem::Kind::DateOrder);
    EXPECT_EQ(problem->field, ChartRunField::EndDate);
  }
}

TEST(SettingCheck, DatesAsExcelsSerials) {
  EXPECT_EQ(ReadSettingDate("1900-1-1"), 1.0);
  EXPECT_EQ(ReadSettingDate("1900-3-1"), 61.0); // after Excel's 1900-02-29
  EXPECT_EQ(ReadSettingDate("2000年1月1日"), 36526.0);
  EXPECT_EQ(ReadSettingDate("9999-12-31"), 2958465.0);
  EXPECT_EQ(ReadSettingDate("2000-1/1"), std::nullopt);
}

} // namespace
} // namespace trevallo
