// The command line's settings checked before any file is opened, by the run's own settings check
// (engine/setting_check.h): a setting that cannot be right refuses the command line, naming the
// option, the value and what is accepted.
#pragma once

#include <optional>

#include "command_line.h"

namespace trevallo::app {

// The serial day number (1 is 1900-01-01) of a date written yyyy-m-d, yyyy/m/d or yyyy年m月d日
// within 1900-01-01 to 9999-12-31; nullopt for any other text.
std::optional<double> CommandLineDate(const std::string &text);

// The option that sets `field`.
const char *OptionOf(ChartRunField field);

// Throws UsageError for the first setting that cannot be right.
void CheckSettings(const ChartRunSettings &settings);

} // namespace trevallo::app
