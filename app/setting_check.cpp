#include "setting_check.h"

#include <regex>

#include "engine/start_number.h"
#include "workbook/cells.h"

namespace trevallo::app {

namespace {

[[noreturn]] void Refuse(const std::string &option, const std::string &value,
                         const std::string &accepted) {
  throw UsageError("选项 " + option + " 的取值“" + value + "”无效：" + accepted);
}

constexpr const char *kDateForms =
    "须为 1900-1-1 至 9999-12-31 之间的日期，写作 yyyy-m-d、yyyy/m/d 或 yyyy年m月d日"
    "（例如 2000-1-1、2000/1/1、2000年1月1日）";

double DateOf(const std::string &option, const std::string &value) {
  const auto serial = CommandLineDate(value);
  if (!serial) Refuse(option, value, kDateForms);
  return *serial;
}

} // namespace

std::optional<double> CommandLineDate(const std::string &text) {
  static const std::regex kDashOrSlash(R"(^(\d{4})([-/])(\d{1,2})\2(\d{1,2})$)");
  static const std::regex kChinese("^(\\d{4})年(\\d{1,2})月(\\d{1,2})日$");
  std::smatch m;
  int year = 0, month = 0, day = 0;
  if (std::regex_match(text, m, kDashOrSlash)) {
    year = std::stoi(m[1]), month = std::stoi(m[3]), day = std::stoi(m[4]);
  } else if (std::regex_match(text, m, kChinese)) {
    year = std::stoi(m[1]), month = std::stoi(m[2]), day = std::stoi(m[3]);
  } else {
    return std::nullopt;
  }
  // The calendar of the engine, which also knows where Excel's dates end.
  return workbook::DateSerial(year, month, day, workbook::DateSystem::Date1900);
}

void CheckSettings(const ChartRunSettings &s) {
  try {
    ParseStartNumber(s.start_number);
  } catch (const StartNumberError &) {
    Refuse("--start-number", s.start_number, "须为 -32768 至 32767 之间的数");
  }
  const double start = DateOf("--start-date", s.start_date);
  const double end = DateOf("--end-date", s.end_date);
  if (!(start < end)) {
    throw UsageError("起始日期须早于终止日期：--start-date 为“" + s.start_date +
                     "”，--end-date 为“" + s.end_date + "”");
  }
  const auto interval = workbook::ReadTypedNumber(s.interval);
  if (!interval || !(*interval > 0)) Refuse("--interval", s.interval, "须为大于 0 的数（例如 1）");
  if (s.interval_unit != "年" && s.interval_unit != "月" && s.interval_unit != "日") {
    Refuse("--unit", s.interval_unit, "须为 年、月 或 日");
  }
  // The Y-axis title also names the series, and a series cannot be given an empty name.
  if (s.y_axis_title.empty()) Refuse("--y-title", s.y_axis_title, "Y 轴标题也是系列名称，不能为空");
}

} // namespace trevallo::app
