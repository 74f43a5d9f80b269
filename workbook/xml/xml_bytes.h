// What each byte may be in XML markup, as the part readers look at it: blanks, the bytes a name
// starts with and goes on with, and the bytes that ask for a text to be decoded (references,
// carriage returns). One table for every scanner, so that they take the same names.
#pragma once

#include <string_view>

namespace trevallo::workbook::xml_bytes {

enum : unsigned char { kBlank = 1, kNameStart = 2, kNameChar = 4, kSpecial = 8 };

struct ByteClasses {
  unsigned char of[256] = {};
  constexpr ByteClasses() {
    for (int c = 0; c < 256; ++c) {
      const bool start =
          (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
      if (start) of[c] |= kNameStart | kNameChar;
      if ((c >= '0' && c <= '9') || c == '-' || c == '.') of[c] |= kNameChar;
    }
    of[static_cast<unsigned char>(' ')] = of[static_cast<unsigned char>('\t')] = kBlank;
    of[static_cast<unsigned char>('\n')] = kBlank;
    of[static_cast<unsigned char>('\r')] = kBlank | kSpecial;
    of[static_cast<unsigned char>('&')] = kSpecial; // a reference to replace
  }
};
inline constexpr ByteClasses kClasses;

inline unsigned char ClassOf(char c) { return kClasses.of[static_cast<unsigned char>(c)]; }

// The local name of a qualified name as scanned: what follows its first colon after the first
// byte, or all of it after a leading colon.
inline std::string_view LocalNameOf(std::string_view name) {
  if (!name.empty() && name.front() == ':') return name.substr(1);
  const std::size_t colon = name.find(':', 1);
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

} // namespace trevallo::workbook::xml_bytes
