#include "workbook/text/ascii_case.h"

namespace trevallo::workbook {

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string AsciiLower(std::string text) {
  for (char &c : text)
    c = AsciiLower(c);
  return text;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

bool EndsWithIgnoringAsciiCase(const std::string &text, const std::string &lower_suffix) {
  return text.size() >= lower_suffix.size() &&
         AsciiLower(text.substr(text.size() - lower_suffix.size())) == lower_suffix;
}

} // namespace trevallo::workbook
