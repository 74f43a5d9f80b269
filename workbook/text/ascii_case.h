// Letter case of ASCII letters only: part names, extensions and content-type keys of a package
// compare this way.
#pragma once

#include <string>
#include <string_view>

namespace trevallo::workbook {

char AsciiLower(char c);
std::string AsciiLower(std::string text);

// Whether the two are the same text but for the case of ASCII letters.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// Whether `text` ends with `lower_suffix` (given in lower case), ignoring ASCII case.
bool EndsWithIgnoringAsciiCase(const std::string &text, const std::string &lower_suffix);

} // namespace trevallo::workbook
