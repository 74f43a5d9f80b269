#include "app/command_line.h"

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
  EXPECT_EQ(o.paths.moban, "t.xltx");
  EXPECT_EQ(o.paths.wenjian, "d.xlsx");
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
       "2002-1-1", "--interval=a=b", "--unit", "月", "--x-title", "", "--y-title", "渗压(kPa)"}));
  EXPECT_EQ(o.settings.title_pattern, "图##nn##");
  EXPECT_EQ(o.settings.start_number, "-2"); // a value may begin with "-"
  EXPECT_EQ(o.settings.start_date, "2001-1-1");
  EXPECT_EQ(o.settings.end_date, "2002-1-1");
  EXPECT_EQ(o.settings.interval, "a=b"); // only the first "=" separates
  EXPECT_EQ(o.settings.interval_unit, "月");
  EXPECT_EQ(o.settings.x_axis_title, "");
  EXPECT_EQ(o.settings.y_axis_title, "渗压(kPa)");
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

TEST(ParseBatchOptions, EngineByNameInBothFormsAutoByDefault) {
  EXPECT_EQ(ParseBatchOptions(kRequired).engine, EngineChoice::Auto);
  EXPECT_EQ(ParseBatchOptions(With({"--engine", "excel"})).engine, EngineChoice::Excel);
  EXPECT_EQ(ParseBatchOptions(With({"--engine=embedded"})).engine, EngineChoice::Embedded);
  EXPECT_EQ(ParseBatchOptions(With({"--engine", "embedded", "--engine=auto"})).engine,
            EngineChoice::Auto)
      << "the last one given holds, as for every option";
}

} // namespace
} // namespace trevallo::app
