// The command line's settings checked before any file is opened: every text must be one that the
// run can use, or the command line is refused naming the option, the value and what is accepted.
#pragma once

#include <optional>

#include "command_line.h"

namespace trevallo::app {

// The serial day number (1 is 1900-01-01) of a date written yyyy-m-d, yyyy/m/d or yyyy年m月d日
// within 1900-01-01 to 9999-12-31; nullopt for any other text.
std::optional<double> CommandLineDate(const std::string &text);

// Throws UsageError for the first setting that cannot be right.
void CheckSettings(const ChartRunSettings &settings);

} // namespace trevallo::app
