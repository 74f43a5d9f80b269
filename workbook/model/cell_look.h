// How a cell looks, as a legacy workbook's cell format (XF with its FONT and PALETTE colours)
// describes it: number format, font, fill, borders and alignment. Colours are "RRGGBB" texts;
// an empty colour is the automatic one (the window's text or background colour).
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

namespace trevallo::workbook {

struct FontLook {
  std::string name = "Arial";
  double points = 10;
  bool bold = false;
  bool italic = false;
  bool strike = false;
  std::string underline; // "", "single", "double", "singleAccounting", "doubleAccounting"
  std::string vertical;  // "", "superscript", "subscript"
  std::string color;

  auto Key() const {
    return std::tie(name, points, bold, italic, strike, underline, vertical, color);
  }
  bool operator<(const FontLook &other) const { return Key() < other.Key(); }
  bool operator==(const FontLook &other) const { return Key() == other.Key(); }
};

struct FillLook {
  std::string pattern; // an OOXML pattern type; "" is no fill
  std::string foreground;
  std::string background;

  auto Key() const { return std::tie(pattern, foreground, background); }
  bool operator<(const FillLook &other) const { return Key() < other.Key(); }
  bool operator==(const FillLook &other) const { return Key() == other.Key(); }
};

struct BorderSide {
  std::string style; // an OOXML border style; "" is none
  std::string color;

  auto Key() const { return std::tie(style, color); }
  bool operator<(const BorderSide &other) const { return Key() < other.Key(); }
  bool operator==(const BorderSide &other) const { return Key() == other.Key(); }
};

struct BorderLook {
  BorderSide left, right, top, bottom;

  auto Key() const { return std::tie(left, right, top, bottom); }
  bool operator<(const BorderLook &other) const { return Key() < other.Key(); }
  bool operator==(const BorderLook &other) const { return Key() == other.Key(); }
};

struct AlignmentLook {
  std::string horizontal; // "" is general
  std::string vertical;   // "" is bottom
  bool wrap = false;
  bool shrink = false;
  std::uint8_t rotation = 0; // OOXML textRotation: 0-180, 255 for stacked
  std::uint8_t indent = 0;

  auto Key() const { return std::tie(horizontal, vertical, wrap, shrink, rotation, indent); }
  bool operator<(const AlignmentLook &other) const { return Key() < other.Key(); }
  bool operator==(const AlignmentLook &other) const { return Key() == other.Key(); }
  bool IsDefault() const { return *this == AlignmentLook{}; }
};

struct CellLook {
  std::string number_format; // "" is General
  FontLook font;
  FillLook fill;
  BorderLook border;
  AlignmentLook alignment;
  // The named cell style it is based on: 0 for Normal, else the workbook's named style that
  // many places after Normal (NamedCellStyle order).
  std::uint32_t style = 0;

  auto Key() const { return std::tie(number_format, font, fill, border, alignment, style); }
  bool operator<(const CellLook &other) const { return Key() < other.Key(); }
  bool operator==(const CellLook &other) const { return Key() == other.Key(); }
};

// A named cell style (Excel's "Cell Styles"), with the look it gives.
struct NamedCellStyle {
  std::string name;
  int builtin = -1; // Excel's built-in style number, -1 for a style of the user's
  CellLook look;    // its `style` unused
};

} // namespace trevallo::workbook
