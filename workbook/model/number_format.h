// Which number formats show a number as a date or time.
#pragma once

#include <string_view>

namespace trevallo::workbook {

// The built-in formats 14–22, 27–36, 45–47 and 50–58 are dates and times.
bool IsBuiltInDateFormat(unsigned id);

// A format code shows a date or time when a date or time letter (y m d h s) stands outside
// quoted text, escapes and bracketed colours or conditions; "[h]" and its kin count as time.
bool IsDateFormatCode(std::string_view code);

} // namespace trevallo::workbook
