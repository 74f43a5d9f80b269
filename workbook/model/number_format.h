// The codes of the built-in number formats, and which formats show a number as a date or time.
#pragma once

#include <string>
#include <string_view>

namespace trevallo::workbook {

// The code of a built-in format id (as legacy files and packages number them) as Excel writes it,
// "" for General or an id without one.
std::string BuiltInFormatCode(unsigned id);

// The built-in formats 14–22, 27–36, 45–47 and 50–58 are dates and times.
bool IsBuiltInDateFormat(unsigned id);

// A format code shows a date or time when a date or time letter (y m d h s) stands outside
// quoted text, escapes and bracketed colours or conditions; "[h]" and its kin count as time.
bool IsDateFormatCode(std::string_view code);

} // namespace trevallo::workbook
