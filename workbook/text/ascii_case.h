// Letter case of ASCII letters only: part names, extensions and content-type keys of a package
// compare this way.
#pragma once

#include <string>

namespace trevallo::workbook {

std::string AsciiLower(std::string text);

// Whether `text` ends with `lower_suffix` (given in lower case), ignoring ASCII case.
bool EndsWithIgnoringAsciiCase(const std::string &text, const std::string &lower_suffix);

} // namespace trevallo::workbook
