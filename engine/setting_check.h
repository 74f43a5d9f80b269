// The settings of a run checked before anything is opened, one check for the window and the
// command line alike: each text must be one the run can use. What is wrong is said field by field,
// so that each caller names the field in its own terms (the window's label, the option).
#pragma once

#include <optional>
#include <string>

#include "chart_run_fields.h"

namespace trevallo {

inline constexpr const char *kSettingDateForms =
    "须为 1900-1-1 至 9999-12-31 之间的日期，写作 yyyy-m-d、yyyy/m/d 或 yyyy年m月d日"
    "（例如 2000-1-1、2000/1/1、2000年1月1日）";
inline constexpr const char *kSettingIntervalAccepted = "须为大于 0 的数（例如 1）";
inline constexpr const char *kSettingUnitAccepted = "须为 年、月 或 日";
inline constexpr const char *kSettingStartNumberAccepted = "须为 -32768 至 32767 之间的数";
inline constexpr const char *kSettingYTitleAccepted = "Y 轴标题也是系列名称，不能为空";

struct SettingProblem {
  enum class Kind {
    Refused,   // `field`'s text is none the run can use
    DateOrder, // both dates valid, the start date not before the end date
  };
  Kind kind = Kind::Refused;
  ChartRunField field = ChartRunField::TitlePattern; // the field to correct (DateOrder: EndDate)
  std::string value;                                 // its text
  std::string accepted; // Refused: what the field takes, in the user's words
};

// The serial day number (1 is 1900-01-01, in the 1900 date system) of a date written yyyy-m-d,
// yyyy/m/d or yyyy年m月d日 within 1900-01-01 to 9999-12-31; nullopt for any other text.
std::optional<double> ReadSettingDate(const std::string &text);

// The first setting that cannot be right, in the order of the fields; nullopt when all can.
std::optional<SettingProblem> FindSettingProblem(const ChartRunSettings &settings);

} // namespace trevallo
