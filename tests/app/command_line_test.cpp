#include "app/command_line.h"
#include "app/setting_check.h"

#include <gtest/gtest.h>

namespace trevallo::app {
namespace {

using Args = std::vector<std::string>;

const Args kRequired = {"--template", "t.xltx", "--data", "d.xlsx", "--output", "o.xlsx"};

Args With(Args extra) {
  Args all = kRequired;
  all.insert(all.end(), extra.begin(), extra.end());
  return all;
}

TEST(ParseBatchOptions, RequiredOptionsAndTheWindowsDefaults) {
  const BatchOptions o = ParseBatchOptions(kRequired);
  EXPECT_EQ(o.paths.template_path, "t.xltx");
  EXPECT_EQ(o.paths.data_workbook_path, "d.xlsx");
  EXPECT_EQ(o.output, "o.xlsx");
  const ChartRunSettings defaults;
  EXPECT_EQ(o.settings.title_pattern, defaults.title_pattern);
  EXPECT_EQ(o.settings.start_number, "1");
  EXPECT_EQ(o.settings.interval_unit, "年");
  EXPECT_EQ(o.settings.y_axis_title, "扬压力(m)");
}

TEST(ParseBatchOptions, EverySettingInBothForms) {
  const BatchOptions o = ParseBatchOptions(With(
      {"--title", "图##nn##", "--start-number", "-2", "--start-date=2001-1-1", "--end-date",
       "2002-1-1", "--interval=0.5", "--unit", "月", "--x-title", "", "--y-title", "渗压(kPa)"}));
  EXPECT_EQ(o.settings.title_pattern, "图##nn##");
  EXPECT_EQ(o.settings.start_number, "-2"); // a value may begin with "-"
  EXPECT_EQ(o.settings.start_date, "2001-1-1");
  EXPECT_EQ(o.settings.end_date, "2002-1-1");
  EXPECT_EQ(o.settings.interval, "0.5");
  EXPECT_EQ(o.settings.interval_unit, "月");
  EXPECT_EQ(o.settings.x_axis_title, "");
  EXPECT_EQ(o.settings.y_axis_title, "渗压(kPa)");
}

TEST(ParseBatchOptions, OnlyTheFirstEqualsSignSeparates) {
  EXPECT_EQ(ParseBatchOptions(With({"--title=a=b"})).settings.title_pattern, "a=b");
}

TEST(ParseBatchOptions, HelpNeedsNoOtherOption) {
  EXPECT_TRUE(ParseBatchOptions({"--help"}).help);
  EXPECT_TRUE(ParseBatchOptions({"--data", "d.xlsx", "-h"}).help);
  EXPECT_FALSE(ParseBatchOptions(kRequired).help);
}

TEST(ParseBatchOptions, RefusesWhatCannotRun) {
  const Args cases[] = {
      {"--template", "t.xltx", "--data", "d.xlsx"}, // no output
      {"--data", "d.xlsx", "--output", "o.xlsx"},   // no template
      With({"--unit"}),                             // a value missing at the end
      With({"--colour", "red"}),                    // unknown option
      With({"t.xltx"}),                             // a stray argument
      With({"--engine", "Excel"}),                  // engine names are exact
      With({"--engine=libreoffice"}),               // no such engine
      With({"--engine"}),                           // no engine named
  };
  for (const auto &args : cases)
    EXPECT_THROW(ParseBatchOptions(args), UsageError);
}

// A setting that cannot be right, the option that the message must name, and a word of what is
// accepted that it must hold.
struct RefusedSetting {
  const char *label;
  Args arguments;
  std::string option;
  std::string value;
  std::string accepted;
};

void PrintTo(const RefusedSetting &c, std::ostream *out) { *out << c.option << " " << c.value; }

class RefusedSettings : public testing::TestWithParam<RefusedSetting> {};

TEST_P(RefusedSettings, RefusedNamingOptionValueAndWhatIsAccepted) {
  const RefusedSetting &c = GetParam();
  try {
    ParseBatchOptions(With(c.arguments));
    ADD_FAILURE() << "accepted";
  } catch (const UsageError &e) {
    const std::string what = e.what();
    EXPECT_NE(what.find(c.option), std::string::npos) << what;
    EXPECT_NE(what.find("“" + c.value + "”"), std::string::npos) << what;
    EXPECT_NE(what.find(c.accepted), std::string::npos) << what;
  }
}

TEST(UsageError, IsAnInputErrorOfTheFamilyWithItsMessage) {
  try {
    ParseBatchOptions(With({"--colour", "red"}));
    ADD_FAILURE() << "accepted";
  } catch (const InputError &e) {
    EXPECT_NE(dynamic_cast<const UsageError *>(&e), nullptr);
    EXPECT_STREQ(e.what(), "未知的选项：--colour");
    EXPECT_EQ(e.cause(), e.what());
  }
}

const std::string kDateForms = "yyyy-m-d、yyyy/m/d 或 yyyy年m月d日";

INSTANTIATE_TEST_SUITE_P(
    CommandLine, RefusedSettings,
    testing::Values(
        RefusedSetting{"UnitYear", {"--unit", "year"}, "--unit", "year", "年、月 或 日"},
        RefusedSetting{"UnitSeason", {"--unit", "季"}, "--unit", "季", "年、月 或 日"},
        RefusedSetting{"UnitWithBlank", {"--unit", "年 "}, "--unit", "年 ", "年、月 或 日"},
        RefusedSetting{"UnitEmpty", {"--unit", ""}, "--unit", "", "年、月 或 日"},
        RefusedSetting{
            "DateAsDigits", {"--start-date", "20000101"}, "--start-date", "20000101", kDateForms},
        RefusedSetting{"DateMonth13",
                       {"--start-date", "2000-13-45"},
                       "--start-date",
                       "2000-13-45",
                       kDateForms},
        RefusedSetting{
            "DateFeb30", {"--end-date", "2001-2-30"}, "--end-date", "2001-2-30", kDateForms},
        RefusedSetting{"DateMixedSeparators",
                       {"--end-date", "2001-2/3"},
                       "--end-date",
                       "2001-2/3",
                       kDateForms},
        RefusedSetting{
            "DateMonthFirst", {"--start-date", "1/1/2000"}, "--start-date", "1/1/2000", kDateForms},
        RefusedSetting{"DateBefore1900",
                       {"--start-date", "1899-12-31"},
                       "--start-date",
                       "1899-12-31",
                       "1900-1-1 至 9999-12-31"},
        RefusedSetting{"DateAfter9999",
                       {"--end-date", "10000-1-1"},
                       "--end-date",
                       "10000-1-1",
                       "1900-1-1 至 9999-12-31"},
        RefusedSetting{"DateEmpty", {"--end-date", ""}, "--end-date", "", kDateForms},
        RefusedSetting{"StartAfterEnd",
                       {"--start-date", "2009-1-1", "--end-date", "2008-12-31"},
                       "--start-date",
                       "2009-1-1",
                       "早于终止日期"},
        RefusedSetting{"StartEqualsEnd",
                       {"--start-date", "2008年12月31日", "--end-date", "2008/12/31"},
                       "--end-date",
                       "2008/12/31",
                       "早于终止日期"},
        RefusedSetting{"IntervalZero", {"--interval", "0"}, "--interval", "0", "大于 0 的数"},
        RefusedSetting{"IntervalNegative", {"--interval", "-1"}, "--interval", "-1", "大于 0 的数"},
        RefusedSetting{"IntervalText", {"--interval", "一"}, "--interval", "一", "大于 0 的数"},
        RefusedSetting{"IntervalEmpty", {"--interval", ""}, "--interval", "", "大于 0 的数"},
        RefusedSetting{"StartNumberText",
                       {"--start-number", "abc"},
                       "--start-number",
                       "abc",
                       "-32768 至 32767"},
        RefusedSetting{"StartNumberBeyond16Bits",
                       {"--start-number", "40000"},
                       "--start-number",
                       "40000",
                       "-32768 至 32767"},
        RefusedSetting{"YTitleEmpty", {"--y-title", ""}, "--y-title", "", "不能为空"}),
    [](const testing::TestParamInfo<RefusedSetting> &info) { return info.param.label; });

TEST(ParseBatchOptions, TakesEveryDateFormWithinExcelsRange) {
  for (const auto &[start, end] :
       {std::pair{"1900-1-1", "9999-12-31"}, std::pair{"2000/02/29", "2000年3月1日"},
        std::pair{"2008-12-30", "2008-12-31"}}) {
    const BatchOptions o = ParseBatchOptions(With({"--start-date", start, "--end-date", end}));
    EXPECT_EQ(o.settings.start_date, start);
    EXPECT_EQ(o.settings.end_date, end);
  }
}

TEST(CommandLineDate, SerialsOfTheAcceptedForms) {
  // Excel's serials: 1 is 1900-01-01, 36526 is 2000-01-01, 2958465 is 9999-12-31.
  EXPECT_EQ(CommandLineDate("1900-1-1"), 1.0);
  EXPECT_EQ(CommandLineDate("2000-1-1"), 36526.0);
  EXPECT_EQ(CommandLineDate("2000/01/01"), 36526.0);
  EXPECT_EQ(CommandLineDate("2000年1月1日"), 36526.0);
  EXPECT_EQ(CommandLineDate("9999-12-31"), 2958465.0);
  EXPECT_EQ(CommandLineDate("20000101"), std::nullopt);
  EXPECT_EQ(CommandLineDate("2000-1-1 "), std::nullopt);
}

TEST(ParseBatchOptions, EngineByNameInBothFormsAutoByDefault) {
  EXPECT_EQ(ParseBatchOptions(kRequired).engine, EngineChoice::Auto);
  EXPECT_EQ(ParseBatchOptions(With({"--engine", "excel"})).engine, EngineChoice::Excel);
  EXPECT_EQ(ParseBatchOptions(With({"--engine=embedded"})).engine, EngineChoice::Embedded);
  EXPECT_EQ(ParseBatchOptions(With({"--engine", "embedded", "--engine=auto"})).engine,
            EngineChoice::Auto)
      << "the last one given holds, as for every option";
}

// A switch: it takes no value, so the option after it is read as an option; listed in the help.
TEST(ParseBatchOptions, StatsSheetIsASwitch) {
  EXPECT_FALSE(ParseBatchOptions(kRequired).stats_sheet);
  const BatchOptions o = ParseBatchOptions(With({"--stats-sheet", "--title", "t"}));
  EXPECT_TRUE(o.stats_sheet);
  EXPECT_EQ(o.settings.title_pattern, "t");
  EXPECT_NE(UsageText().find("--stats-sheet"), std::string::npos);
  EXPECT_NE(UsageText().find("特征值统计"), std::string::npos);
}

} // namespace
} // namespace trevallo::app
