// Texts read as Excel reads a typed entry under the English (United States) locale.
#pragma once

#include <optional>
#include <string_view>

#include "workbook/model/cell_value.h"

namespace trevallo::workbook {

// A number ("1", "5.17", "-1.3", "1E-05") or a date ("2000-1-1", "2008-12-31", "2000/1/1",
// "1/1/2000" month first, "2000年1月1日") as the serial of `dates`; nullopt for anything else.
std::optional<double> ReadTypedEntry(std::string_view text, DateSystem dates);

// A number alone, as ReadTypedEntry reads one; nullopt for dates and anything else.
std::optional<double> ReadTypedNumber(std::string_view text);

// The serial of a calendar date in `dates`, or nullopt outside Excel's range (1900–9999).
std::optional<double> DateSerial(int year, int month, int day, DateSystem dates);

} // namespace trevallo::workbook
