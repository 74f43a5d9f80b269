// The FONT record of a BIFF8 workbook's globals, decoded once for every reader that needs it: the
// cell looks and the charts both index the same font table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace trevallo::workbook::biff {

inline constexpr std::uint16_t kFont = 0x0031;
inline constexpr std::uint16_t kIcvFontAutomatic = 0x7FFF;

struct FontRecord {
  std::uint16_t height_twips = 200;
  bool italic = false;
  bool strike = false;
  std::uint16_t colour_index = kIcvFontAutomatic;
  std::uint16_t weight = 400; // 100..1000; 700 is bold
  std::uint16_t script = 0;   // 0 none, 1 superscript, 2 subscript
  std::uint8_t underline = 0; // 0 none, 1 single, 2 double, 0x21/0x22 the accounting ones
  std::string name;           // UTF-8

  // Excel shows a weight of 600 or more as bold.
  bool bold() const { return weight >= 600; }
};

// The record's fields and its name (a ShortXLUnicodeString, 8- or 16-bit characters); nullopt for
// a record too short for its fields or whose name runs past its end.
std::optional<FontRecord> DecodeFont(std::string_view data);

} // namespace trevallo::workbook::biff
