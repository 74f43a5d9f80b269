#include "workbook/model/number_format.h"

#include "workbook/text/ascii_case.h"

namespace trevallo::workbook {

std::string BuiltInFormatCode(unsigned id) {
  switch (id) {
  case 1: return "0";
  case 2: return "0.00";
  case 3: return "#,##0";
  case 4: return "#,##0.00";
  case 5: return "\"$\"#,##0_);(\"$\"#,##0)";
  case 6: return "\"$\"#,##0_);[Red](\"$\"#,##0)";
  case 7: return "\"$\"#,##0.00_);(\"$\"#,##0.00)";
  case 8: return "\"$\"#,##0.00_);[Red](\"$\"#,##0.00)";
  case 9: return "0%";
  case 10: return "0.00%";
  case 11: return "0.00E+00";
  case 12: return "# ?/?";
  case 13: return "# ?\?/??";
  // 14 and 22 show the system's short date; these are the Simplified Chinese Excel's, which
  // read well anywhere once written as codes of their own.
  case 14: return "yyyy/m/d";
  case 15: return "d-mmm-yy";
  case 16: return "d-mmm";
  case 17: return "mmm-yy";
  case 18: return "h:mm AM/PM";
  case 19: return "h:mm:ss AM/PM";
  case 20: return "h:mm";
  case 21: return "h:mm:ss";
  case 22: return "yyyy/m/d h:mm";
  // The East Asian date formats, as a Simplified Chinese Excel shows them.
  case 27:
  case 36:
  case 50:
  case 52:
  case 57: return "yyyy\"年\"m\"月\"";
  case 28:
  case 29:
  case 51:
  case 53:
  case 54:
  case 58: return "m\"月\"d\"日\"";
  case 30: return "m-d-yy";
  case 31: return "yyyy\"年\"m\"月\"d\"日\"";
  case 32: return "h\"时\"mm\"分\"";
  case 33: return "h\"时\"mm\"分\"ss\"秒\"";
  case 34:
  case 55: return "上午/下午h\"时\"mm\"分\"";
  case 35:
  case 56: return "上午/下午h\"时\"mm\"分\"ss\"秒\"";
  case 37: return "#,##0 ;(#,##0)";
  case 38: return "#,##0 ;[Red](#,##0)";
  case 39: return "#,##0.00;(#,##0.00)";
  case 40: return "#,##0.00;[Red](#,##0.00)";
  case 41: return "_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)";
  case 42: return "_(\"$\"* #,##0_);_(\"$\"* (#,##0);_(\"$\"* \"-\"_);_(@_)";
  case 43: return "_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"??_);_(@_)";
  case 44: return "_(\"$\"* #,##0.00_);_(\"$\"* (#,##0.00);_(\"$\"* \"-\"??_);_(@_)";
  case 45: return "mm:ss";
  case 46: return "[h]:mm:ss";
  case 47: return "mmss.0";
  case 48: return "##0.0E+0";
  case 49: return "@";
  default: return "";
  }
}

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
