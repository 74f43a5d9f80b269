#include "workbook/biff/font_record.h"

#include "workbook/biff/record_stream.h"
#include "workbook/biff/record_text.h"

namespace trevallo::workbook::biff {

std::optional<FontRecord> DecodeFont(std::string_view data) {
  constexpr std::size_t kNameAt = 14;
  FontRecord font;
  auto name = ShortUnicodeString(data, kNameAt);
  if (!name) return std::nullopt;
  font.name = std::move(*name);
  font.height_twips = BiffU16(data, 0);
  const std::uint16_t flags = BiffU16(data, 2);
  font.italic = (flags & 0x02) != 0;
  font.strike = (flags & 0x08) != 0;
  font.colour_index = BiffU16(data, 4);
  font.weight = BiffU16(data, 6);
  font.script = BiffU16(data, 8);
  font.underline = static_cast<std::uint8_t>(data[10]);
  return font;
}

} // namespace trevallo::workbook::biff
