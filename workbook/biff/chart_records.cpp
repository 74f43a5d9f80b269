#include "workbook/biff/chart_records.h"

#include "workbook/biff/number_formats.h"
#include "workbook/biff/record_stream.h"
#include "workbook/biff/record_text.h"

namespace trevallo::workbook::biff {

namespace {

constexpr std::uint32_t kDefaultPalette[56] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

legacy::Rgb FromHex(std::uint32_t hex) {
  return legacy::Rgb{static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
                     static_cast<std::uint8_t>(hex)};
}

bool Bit(std::uint16_t flags, int bit) { return ((flags >> bit) & 1) != 0; }

} // namespace

legacy::Rgb RgbOf(std::uint32_t rgb) {
  return legacy::Rgb{static_cast<std::uint8_t>(rgb), static_cast<std::uint8_t>(rgb >> 8),
                     static_cast<std::uint8_t>(rgb >> 16)};
}

Palette::Palette() {
  for (std::size_t i = 0; i < colours_.size(); ++i)
    colours_[i] = FromHex(kDefaultPalette[i]);
}

bool Palette::Read(std::string_view data) {
  if (data.size() < 2) return false;
  const std::uint16_t count = BiffU16(data, 0);
  if (count == 0 || count > colours_.size() || data.size() < 2 + 4 * std::size_t{count}) {
    return false;
  }
  for (std::size_t i = 0; i < count; ++i)
    colours_[i] = RgbOf(BiffU32(data, 2 + 4 * i));
  return true;
}

std::optional<legacy::Rgb> Palette::Colour(std::uint16_t icv) const {
  if (icv < 8) return FromHex(kDefaultPalette[icv]);
  if (icv < 64) return colours_[icv - 8];
  switch (icv) {
  case 0x40: // system window text
  case kIcvChartForeground:
  case kIcvChartNeutral:
  case 0x51: // tooltip text
    return legacy::Rgb{0, 0, 0};
  case 0x41: // system window background
  case kIcvChartBackground:
  case 0x50: // tooltip background
    return legacy::Rgb{255, 255, 255};
  default: return std::nullopt;
  }
}

const FontRecord *ChartGlobals::FontAt(std::uint16_t index) const {
  if (index == 4) return nullptr;
  const std::size_t position = index < 4 ? index : std::size_t{index} - 1u;
  return position < fonts.size() ? &fonts[position] : nullptr;
}

std::string ChartGlobals::NumberFormatCode(std::uint16_t index) const {
  if (auto found = number_formats.find(index); found != number_formats.end()) {
    return found->second;
  }
  return BiffBuiltInFormatCode(index);
}

std::optional<LineFormatRecord> DecodeLineFormat(std::string_view data) {
  if (data.size() < 12) return std::nullopt;
  LineFormatRecord line;
  line.rgb = BiffU32(data, 0);
  line.pattern = BiffU16(data, 4);
  line.weight = static_cast<std::int16_t>(BiffU16(data, 6));
  const std::uint16_t flags = BiffU16(data, 8);
  line.automatic = Bit(flags, 0);
  line.axis_on = Bit(flags, 2);
  line.colour_index = BiffU16(data, 10);
  return line;
}

std::optional<AreaFormatRecord> DecodeAreaFormat(std::string_view data) {
  if (data.size() < 16) return std::nullopt;
  AreaFormatRecord area;
  area.fore_rgb = BiffU32(data, 0);
  area.back_rgb = BiffU32(data, 4);
  area.pattern = BiffU16(data, 8);
  area.automatic = Bit(BiffU16(data, 10), 0);
  area.fore_index = BiffU16(data, 12);
  area.back_index = BiffU16(data, 14);
  return area;
}

std::optional<MarkerFormatRecord> DecodeMarkerFormat(std::string_view data) {
  if (data.size() < 20) return std::nullopt;
  MarkerFormatRecord marker;
  marker.fore_rgb = BiffU32(data, 0);
  marker.back_rgb = BiffU32(data, 4);
  marker.type = BiffU16(data, 8);
  const std::uint16_t flags = BiffU16(data, 10);
  marker.automatic = Bit(flags, 0);
  marker.no_fill = Bit(flags, 4);
  marker.no_border = Bit(flags, 5);
  marker.fore_index = BiffU16(data, 12);
  marker.back_index = BiffU16(data, 14);
  marker.size_twips = BiffU32(data, 16);
  return marker;
}

std::optional<DataFormatRecord> DecodeDataFormat(std::string_view data) {
  if (data.size() < 8) return std::nullopt;
  return DataFormatRecord{BiffU16(data, 0), BiffU16(data, 2)};
}

std::optional<GroupFlags> DecodeLineOrArea(std::string_view data) {
  if (data.size() < 2) return std::nullopt;
  const std::uint16_t flags = BiffU16(data, 0);
  return GroupFlags{Bit(flags, 0), Bit(flags, 1)};
}

std::optional<BarRecord> DecodeBar(std::string_view data) {
  if (data.size() < 6) return std::nullopt;
  BarRecord bar;
  bar.overlap = static_cast<std::int16_t>(BiffU16(data, 0));
  bar.gap = BiffU16(data, 2);
  const std::uint16_t flags = BiffU16(data, 4);
  bar.horizontal = Bit(flags, 0);
  bar.flags = GroupFlags{Bit(flags, 1), Bit(flags, 2)};
  return bar;
}

std::optional<ChartFormatRecord> DecodeChartFormat(std::string_view data) {
  if (data.size() < 20) return std::nullopt;
  return ChartFormatRecord{Bit(BiffU16(data, 16), 0), BiffU16(data, 18)};
}

std::optional<std::uint16_t> DecodeU16Record(std::string_view data) {
  if (data.size() < 2) return std::nullopt;
  return BiffU16(data, 0);
}

std::optional<TickRecord> DecodeTick(std::string_view data) {
  if (data.size() < 26) return std::nullopt;
  TickRecord tick;
  tick.major = static_cast<std::uint8_t>(data[0]);
  tick.minor = static_cast<std::uint8_t>(data[1]);
  tick.label_position = static_cast<std::uint8_t>(data[2]);
  tick.rgb = BiffU32(data, 4);
  const std::uint16_t flags = BiffU16(data, 24);
  tick.automatic_colour = Bit(flags, 0);
  tick.automatic_rotation = Bit(flags, 5);
  if (data.size() >= 28) tick.colour_index = BiffU16(data, 26);
  if (data.size() >= 30) tick.rotation = BiffU16(data, 28);
  return tick;
}

std::optional<CatSerRangeRecord> DecodeCatSerRange(std::string_view data) {
  if (data.size() < 8) return std::nullopt;
  return CatSerRangeRecord{Bit(BiffU16(data, 6), 0)};
}

std::optional<ValueRangeRecord> DecodeValueRange(std::string_view data) {
  if (data.size() < 42) return std::nullopt; // five 8-byte numbers, then the flags
  const std::uint16_t flags = BiffU16(data, 40);
  return ValueRangeRecord{Bit(flags, 5), Bit(flags, 6)};
}

std::optional<AxcExtRecord> DecodeAxcExt(std::string_view data) {
  if (data.size() < 18) return std::nullopt;
  return AxcExtRecord{Bit(BiffU16(data, 16), 4)};
}

std::optional<TextRecord> DecodeText(std::string_view data) {
  if (data.size() < 26) return std::nullopt;
  TextRecord text;
  text.rgb = BiffU32(data, 4);
  const std::uint16_t flags = BiffU16(data, 24);
  text.automatic_colour = Bit(flags, 0);
  text.deleted = Bit(flags, 6);
  if (data.size() >= 28) text.colour_index = BiffU16(data, 26);
  if (data.size() >= 32) text.rotation = BiffU16(data, 30);
  return text;
}

std::optional<ObjectLinkRecord> DecodeObjectLink(std::string_view data) {
  if (data.size() < 6) return std::nullopt;
  return ObjectLinkRecord{BiffU16(data, 0)};
}

std::optional<std::string> DecodeSeriesText(std::string_view data) {
  if (data.size() < 4) return std::nullopt;
  return ShortUnicodeString(data, 2);
}

std::optional<LegendRecord> DecodeLegend(std::string_view data) {
  if (data.size() < 20) return std::nullopt;
  return LegendRecord{static_cast<std::uint8_t>(data[16])};
}

std::optional<FrameRecord> DecodeFrame(std::string_view data) {
  if (data.size() < 4) return std::nullopt;
  return FrameRecord{BiffU16(data, 0)};
}

} // namespace trevallo::workbook::biff
