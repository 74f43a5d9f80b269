#include "workbook/biff/cell_looks.h"

#include <cstdio>

#include "workbook/biff/record_stream.h"

namespace trevallo::workbook {

const char *BiffFillPattern(unsigned fls) {
  static const char *const kPatterns[] = {"",
                                          "solid",
                                          "mediumGray",
                                          "darkGray",
                                          "lightGray",
                                          "darkHorizontal",
                                          "darkVertical",
                                          "darkDown",
                                          "darkUp",
                                          "darkGrid",
                                          "darkTrellis",
                                          "lightHorizontal",
                                          "lightVertical",
                                          "lightDown",
                                          "lightUp",
                                          "lightGrid",
                                          "lightTrellis",
                                          "gray125",
                                          "gray0625"};
  return fls < std::size(kPatterns) ? kPatterns[fls] : "";
}

const char *BiffBorderStyle(unsigned dg) {
  static const char *const kStyles[] = {"",
                                        "thin",
                                        "medium",
                                        "dashed",
                                        "dotted",
                                        "thick",
                                        "double",
                                        "hair",
                                        "mediumDashed",
                                        "dashDot",
                                        "mediumDashDot",
                                        "dashDotDot",
                                        "mediumDashDotDot",
                                        "slantDashDot"};
  return dg < std::size(kStyles) ? kStyles[dg] : "";
}

namespace {

const char *Horizontal(unsigned alc) {
  static const char *const kValues[] = {"",     "left",    "center",           "right",
                                        "fill", "justify", "centerContinuous", "distributed"};
  return alc < std::size(kValues) ? kValues[alc] : "";
}

const char *Vertical(unsigned alcv) {
  static const char *const kValues[] = {"top", "center", "", "justify", "distributed"};
  return alcv < std::size(kValues) ? kValues[alcv] : "";
}

const char *Script(std::uint16_t script) {
  switch (script) {
  case 1: return "superscript";
  case 2: return "subscript";
  default: return "";
  }
}

const char *Underline(std::uint8_t underline) {
  switch (underline) {
  case 0x01: return "single";
  case 0x02: return "double";
  case 0x21: return "singleAccounting";
  case 0x22: return "doubleAccounting";
  default: return "";
  }
}

} // namespace

std::string BiffCellLooks::Color(std::uint16_t index) const {
  const auto colour = palette_.Colour(index);
  if (!colour || index >= 64) return ""; // the system's window colours: automatic
  char hex[8];
  std::snprintf(hex, sizeof hex, "%02X%02X%02X", colour->red, colour->green, colour->blue);
  return hex;
}

void BiffCellLooks::AddFont(const std::optional<biff::FontRecord> &record) {
  Font font;
  if (record) {
    font.look.points = record->height_twips / 20.0;
    font.look.italic = record->italic;
    font.look.strike = record->strike;
    font.color = record->colour_index;
    font.look.bold = record->bold();
    font.look.vertical = Script(record->script);
    font.look.underline = Underline(record->underline);
    if (!record->name.empty()) font.look.name = record->name;
  }
  fonts_.push_back(std::move(font));
}

bool BiffCellLooks::SetPalette(std::string_view data) { return palette_.Read(data); }

bool BiffCellLooks::AddXf(std::string_view data) {
  if (data.size() < 20) {
    xfs_.emplace_back(); // keeps the indices of the XFs after it
    return false;
  }
  xfs_.emplace_back(data.substr(0, 20));
  return true;
}

std::optional<std::uint16_t> BiffCellLooks::ParentOf(std::uint16_t xf) const {
  if (xf >= xfs_.size() || xfs_[xf].size() < 20) return std::nullopt;
  const std::uint16_t flags = BiffU16(xfs_[xf], 4);
  if ((flags & 0x0004) != 0) return std::nullopt; // a style XF itself
  return static_cast<std::uint16_t>(flags >> 4);
}

CellLook BiffCellLooks::LookOf(std::uint16_t xf) const {
  CellLook look;
  if (!fonts_.empty()) look.font = fonts_.front().look;
  if (xf >= xfs_.size() || xfs_[xf].size() < 20) return look;
  const std::string_view data = xfs_[xf];
  // Font 4 is never written: the indices after it count one more than their place.
  std::size_t font = BiffU16(data, 0);
  if (font > 4) --font;
  if (font < fonts_.size()) {
    look.font = fonts_[font].look;
    look.font.color = Color(fonts_[font].color);
  }
  const auto align = static_cast<std::uint8_t>(data[6]);
  look.alignment.horizontal = Horizontal(align & 0x07);
  look.alignment.wrap = (align & 0x08) != 0;
  look.alignment.vertical = Vertical((align >> 4) & 0x07);
  look.alignment.rotation = static_cast<std::uint8_t>(data[7]);
  const auto indent = static_cast<std::uint8_t>(data[8]);
  look.alignment.indent = indent & 0x0F;
  look.alignment.shrink = (indent & 0x10) != 0;
  const std::uint32_t lines = BiffU32(data, 10);
  const std::uint32_t more = BiffU32(data, 14);
  const std::uint16_t fill_colours = BiffU16(data, 18);
  auto side = [&](unsigned style, unsigned colour) {
    BorderSide out;
    out.style = BiffBorderStyle(style);
    if (!out.style.empty()) out.color = Color(static_cast<std::uint16_t>(colour));
    return out;
  };
  look.border.left = side(lines & 0x0F, (lines >> 16) & 0x7F);
  look.border.right = side((lines >> 4) & 0x0F, (lines >> 23) & 0x7F);
  look.border.top = side((lines >> 8) & 0x0F, more & 0x7F);
  look.border.bottom = side((lines >> 12) & 0x0F, (more >> 7) & 0x7F);
  look.fill.pattern = BiffFillPattern((more >> 26) & 0x3F);
  if (look.fill.pattern == "solid") {
    // A solid fill shows its foreground alone; the automatic one is the window's white.
    look.fill.foreground = Color(fill_colours & 0x7F);
    if (look.fill.foreground.empty()) look.fill.foreground = "FFFFFF";
  } else if (!look.fill.pattern.empty()) {
    look.fill.foreground = Color(fill_colours & 0x7F);
    look.fill.background = Color((fill_colours >> 7) & 0x7F);
  }
  return look;
}

} // namespace trevallo::workbook
