#include "workbook/xml/xml_text.h"

#include <cstdio>

namespace trevallo::workbook {

void AppendEscaped(std::string &out, std::string_view text) {
  for (char c : text) {
    switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    case '\'': out += "&apos;"; break;
    // A reader turns a raw carriage return into a line feed; a reference stays what it is.
    case '\r': out += "&#13;"; break;
    default:
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') {
        char buffer[12];
        std::snprintf(buffer, sizeof buffer, "_x%04X_", static_cast<unsigned>(c));
        out += buffer;
      } else {
        out += c;
      }
    }
  }
}

std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(out, text);
  return out;
}

} // namespace trevallo::workbook
