#include "setting_check.h"

#include "engine/setting_check.h"

namespace trevallo::app {

std::optional<double> CommandLineDate(const std::string &text) { return ReadSettingDate(text); }

const char *OptionOf(ChartRunField field) {
  switch (field) {
  case ChartRunField::TitlePattern: return "--title";
  case ChartRunField::StartNumber: return "--start-number";
  case ChartRunField::StartDate: return "--start-date";
  case ChartRunField::EndDate: return "--end-date";
  case ChartRunField::IntervalUnit: return "--unit";
  case ChartRunField::Interval: return "--interval";
  case ChartRunField::YAxisTitle: return "--y-title";
  case ChartRunField::XAxisTitle: return "--x-title";
  }
  return "?";
}

void CheckSettings(const ChartRunSettings &s) {
  const auto problem = FindSettingProblem(s);
  if (!problem) return;
  if (problem->kind == SettingProblem::Kind::DateOrder) {
    throw UsageError("起始日期须早于终止日期：--start-date 为“" + s.start_date +
                     "”，--end-date 为“" + s.end_date + "”");
  }
  throw UsageError(std::string("选项 ") + OptionOf(problem->field) + " 的取值“" + problem->value +
                   "”无效：" + problem->accepted);
}

} // namespace trevallo::app
