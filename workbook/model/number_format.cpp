#include "workbook/model/number_format.h"

#include "workbook/text/ascii_case.h"

namespace trevallo::workbook {

bool IsBuiltInDateFormat(unsigned id) {
  return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
         (id >= 50 && id <= 58);
}

bool IsDateFormatCode(std::string_view code) {
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '"') {
      const auto end = code.find('"', i + 1);
      if (end == std::string_view::npos) return false;
      i = end;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i; // the next character is literal (or padding)
    } else if (c == '[') {
      const auto end = code.find(']', i + 1);
      if (end == std::string_view::npos) return false;
      const std::string_view inner = code.substr(i + 1, end - i - 1);
      // Elapsed time: [h], [mm], [ss].
      if (!inner.empty()) {
        const char first = AsciiLower(inner[0]);
        bool same = true;
        for (char x : inner)
          same = same && AsciiLower(x) == first;
        if (same && (first == 'h' || first == 'm' || first == 's')) return true;
      }
      i = end;
    } else {
      const char lower = AsciiLower(c);
      if (lower == 'y' || lower == 'm' || lower == 'd' || lower == 'h' || lower == 's') return true;
    }
  }
  return false;
}

} // namespace trevallo::workbook
