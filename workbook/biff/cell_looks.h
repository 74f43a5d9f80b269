// The cell formats of a BIFF8 workbook: FONT, PALETTE and XF records resolved into cell looks
// (font, fill, borders, alignment; the number format is added by the caller).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/biff/chart_records.h"
#include "workbook/biff/font_record.h"
#include "workbook/model/cell_look.h"

namespace trevallo::workbook {

// The OOXML name of a BIFF8 fill pattern (fls) and border style (dg); "" for none or unknown.
const char *BiffFillPattern(unsigned fls);
const char *BiffBorderStyle(unsigned dg);

class BiffCellLooks {
public:
  // The next font of the table; a damaged FONT (nullopt) keeps its place with the default font,
  // so the fonts after it keep their indices.
  void AddFont(const std::optional<biff::FontRecord> &record);
  // Each takes a record's data; a record too short for its fields is ignored (false).
  bool SetPalette(std::string_view data);
  bool AddXf(std::string_view data);

  std::size_t XfCount() const { return xfs_.size(); }
  // The look of XF `xf` without its number format; the default look for an unknown index.
  CellLook LookOf(std::uint16_t xf) const;
  // Of a cell XF: the style XF it is based on (none for a style XF or an unknown index).
  std::optional<std::uint16_t> ParentOf(std::uint16_t xf) const;
  // "RRGGBB" of a colour index of the palette; "" for the automatic colours.
  std::string Color(std::uint16_t index) const;

private:
  struct Font {
    FontLook look;
    std::uint16_t color = 0x7FFF;
  };
  biff::Palette palette_;
  std::vector<Font> fonts_;
  std::vector<std::string> xfs_;
};

} // namespace trevallo::workbook
