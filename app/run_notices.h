// The log lines of a complete run that tell what its chart does not show as the data workbook
// looks: formulas without results, dates and numbers stored as text, macros left out.
#pragma once

#include <string>
#include <vector>

#include "workbook/result_workbook.h"

namespace trevallo::app {

inline constexpr const char *kMacrosDropped =
    "注意：数据文件中的宏没有保存到 .xlsx 结果文件中；要保留宏，请把结果保存为 .xlsm 文件。";

// The lines for the readings of each worksheet, in the order of the survey.
std::vector<std::string> ReadingNotices(const std::vector<workbook::ReadingSurvey> &surveys);

} // namespace trevallo::app
