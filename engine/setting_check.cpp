#include "setting_check.h"

#include <regex>

#include "base/date_serial.h"
#include "start_number.h"

namespace trevallo {

namespace {

SettingProblem Refused(ChartRunField field, const std::string &value, const char *accepted) {
  return {SettingProblem::Kind::Refused, field, value, accepted};
}

} // namespace

std::optional<double> ReadSettingDate(const std::string &text) {
  static const std::regex kDashOrSlash(R"(^(\d{4})([-/])(\d{1,2})\2(\d{1,2})$)");
  static const std::regex kChinese("^(\\d{4})年(\\d{1,2})月(\\d{1,2})日$");
  std::smatch m;
  CivilDate date;
  if (std::regex_match(text, m, kDashOrSlash)) {
    date = {std::stoi(m[1]), std::stoi(m[3]), std::stoi(m[4])};
  } else if (std::regex_match(text, m, kChinese)) {
    date = {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3])};
  } else {
    return std::nullopt;
  }
  // Four digits keep the year within 9999; Excel's dates begin with 1900.
  if (date.year < 1900 || date.month < 1 || date.month > 12 || date.day < 1 ||
      date.day > DaysInMonth(date.year, date.month)) {
    return std::nullopt;
  }
  return SerialOfDate(date, false);
}

std::optional<SettingProblem> FindSettingProblem(const ChartRunSettings &s) {
  using F = ChartRunField;
  try {
    ParseStartNumber(s.start_number);
  } catch (const StartNumberError &) {
    return Refused(F::StartNumber, s.start_number, kSettingStartNumberAccepted);
  }
  const auto start = ReadSettingDate(s.start_date);
  if (!start) return Refused(F::StartDate, s.start_date, kSettingDateForms);
  const auto end = ReadSettingDate(s.end_date);
  if (!end) return Refused(F::EndDate, s.end_date, kSettingDateForms);
  if (!(*start < *end))
    return SettingProblem{SettingProblem::Kind::DateOrder, F::EndDate, s.end_date, {}};
  const auto interval = ParseDecimalNumber(s.interval);
  if (!interval || !(*interval > 0))
    return Refused(F::Interval, s.interval, kSettingIntervalAccepted);
  if (s.interval_unit != "年" && s.interval_unit != "月" && s.interval_unit != "日") {
    return Refused(F::IntervalUnit, s.interval_unit, kSettingUnitAccepted);
  }
  // The Y-axis title also names the series, and a series cannot be given an empty name.
  if (s.y_axis_title.empty()) return Refused(F::YAxisTitle, s.y_axis_title, kSettingYTitleAccepted);
  return std::nullopt;
}

} // namespace trevallo
