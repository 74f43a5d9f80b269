#include "workbook/text/ascii_case.h"

namespace trevallo::workbook {

std::string AsciiLower(std::string text) {
  for (char &c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool EndsWithIgnoringAsciiCase(const std::string &text, const std::string &lower_suffix) {
  return text.size() >= lower_suffix.size() &&
         AsciiLower(text.substr(text.size() - lower_suffix.size())) == lower_suffix;
}

} // namespace trevallo::workbook
