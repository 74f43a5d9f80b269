// The records of a BIFF8 chart substream that the engine reads, as typed values, and the workbook
// globals a chart refers to (FONT, FORMAT, PALETTE). Each decoder checks the record's length
// first and gives nullopt for a record too short to hold its fields, so a damaged record is
// skipped, never read past its end or misread from its neighbour's bytes. Longer records are
// read for their known fields (later versions append fields).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "workbook/biff/font_record.h"
#include "workbook/biff/legacy_chart.h"

namespace trevallo::workbook::biff {

inline constexpr std::uint16_t kPalette = 0x0092;
inline constexpr std::uint16_t kObj = 0x005D;
inline constexpr std::uint16_t kBofChart = 0x0020;

inline constexpr std::uint16_t kChartUnits = 0x1001;
inline constexpr std::uint16_t kChart = 0x1002;
inline constexpr std::uint16_t kSeries = 0x1003;
inline constexpr std::uint16_t kDataFormat = 0x1006;
inline constexpr std::uint16_t kLineFormat = 0x1007;
inline constexpr std::uint16_t kMarkerFormat = 0x1009;
inline constexpr std::uint16_t kAreaFormat = 0x100A;
inline constexpr std::uint16_t kSeriesText = 0x100D;
inline constexpr std::uint16_t kChartFormat = 0x1014;
inline constexpr std::uint16_t kLegend = 0x1015;
inline constexpr std::uint16_t kBar = 0x1017;
inline constexpr std::uint16_t kLine = 0x1018;
inline constexpr std::uint16_t kPie = 0x1019;
inline constexpr std::uint16_t kArea = 0x101A;
inline constexpr std::uint16_t kScatter = 0x101B;
inline constexpr std::uint16_t kAxis = 0x101D;
inline constexpr std::uint16_t kTick = 0x101E;
inline constexpr std::uint16_t kValueRange = 0x101F;
inline constexpr std::uint16_t kCatSerRange = 0x1020;
inline constexpr std::uint16_t kAxisLineFormat = 0x1021;
inline constexpr std::uint16_t kDefaultText = 0x1024;
inline constexpr std::uint16_t kText = 0x1025;
inline constexpr std::uint16_t kFontX = 0x1026;
inline constexpr std::uint16_t kObjectLink = 0x1027;
inline constexpr std::uint16_t kFrame = 0x1032;
inline constexpr std::uint16_t kBegin = 0x1033;
inline constexpr std::uint16_t kEnd = 0x1034;
inline constexpr std::uint16_t kPlotArea = 0x1035;
inline constexpr std::uint16_t kChart3d = 0x103A;
inline constexpr std::uint16_t kRadar = 0x103E;
inline constexpr std::uint16_t kSurface = 0x103F;
inline constexpr std::uint16_t kRadarArea = 0x1040;
inline constexpr std::uint16_t kAxisParent = 0x1041;
inline constexpr std::uint16_t kSerToCrt = 0x1045;
inline constexpr std::uint16_t kAxesUsed = 0x1046;
inline constexpr std::uint16_t kIfmt = 0x104E;
inline constexpr std::uint16_t kSerFmt = 0x105D;
inline constexpr std::uint16_t kFbi = 0x1060;
inline constexpr std::uint16_t kBopPop = 0x1061;
inline constexpr std::uint16_t kAxcExt = 0x1062;

// Colour indices a chart uses beside the palette's 8..63.
inline constexpr std::uint16_t kIcvChartForeground = 0x4D;
inline constexpr std::uint16_t kIcvChartBackground = 0x4E;
inline constexpr std::uint16_t kIcvChartNeutral = 0x4F;

// ---- workbook globals

// The 56 colours of indices 8..63: the file's PALETTE record, or Excel's default palette.
class Palette {
public:
  Palette();
  // Replaces the colours from a PALETTE record; false (palette unchanged) when it is malformed.
  bool Read(std::string_view data);
  // The colour of index `icv`: 0..7 the fixed colours, 8..63 the palette, the chart's and the
  // system's foreground as black, their backgrounds as white; nullopt for an index without one
  // (0x7FFF: automatic font colour, and anything unknown).
  std::optional<legacy::Rgb> Colour(std::uint16_t icv) const;

private:
  std::array<legacy::Rgb, 56> colours_;
};

// What a chart substream refers to in the workbook globals.
struct ChartGlobals {
  std::vector<FontRecord> fonts; // in file order; font index 4 does not exist (see FontAt)
  std::unordered_map<std::uint16_t, std::string> number_formats; // FORMAT records by index
  Palette palette;

  // FONTX and FBI index the fonts skipping 4, as cell formats do.
  const FontRecord *FontAt(std::uint16_t index) const;
  // The code of a number format index: a FORMAT record's, else the built-in one ("" General).
  std::string NumberFormatCode(std::uint16_t index) const;
};

// ---- chart records

struct LineFormatRecord {
  std::uint32_t rgb = 0;
  std::uint16_t pattern = 0; // 0 solid .. 5 none, 6..8 grey fills
  std::int16_t weight = 0;   // -1 hairline, 0 narrow, 1 medium, 2 wide
  bool automatic = false;
  bool axis_on = true;
  std::uint16_t colour_index = 0;
};
std::optional<LineFormatRecord> DecodeLineFormat(std::string_view data);

struct AreaFormatRecord {
  std::uint32_t fore_rgb = 0, back_rgb = 0;
  std::uint16_t pattern = 0; // 0 none, 1 solid, else a pattern
  bool automatic = false;
  std::uint16_t fore_index = 0, back_index = 0;
};
std::optional<AreaFormatRecord> DecodeAreaFormat(std::string_view data);

struct MarkerFormatRecord {
  std::uint32_t fore_rgb = 0, back_rgb = 0;
  std::uint16_t type = 0;
  bool automatic = false;
  bool no_fill = false;
  bool no_border = false;
  std::uint16_t fore_index = 0, back_index = 0;
  std::uint32_t size_twips = 100;
};
std::optional<MarkerFormatRecord> DecodeMarkerFormat(std::string_view data);

struct DataFormatRecord {
  std::uint16_t point = 0;  // 0xFFFF: the whole series
  std::uint16_t series = 0; // 0xFFFD: the chart group's default
};
std::optional<DataFormatRecord> DecodeDataFormat(std::string_view data);

// LINE and AREA flags; BAR adds direction, gap and overlap.
struct GroupFlags {
  bool stacked = false;
  bool percent = false;
};
std::optional<GroupFlags> DecodeLineOrArea(std::string_view data);

struct BarRecord {
  std::int16_t overlap = 0;
  std::uint16_t gap = 150;
  bool horizontal = false;
  GroupFlags flags;
};
std::optional<BarRecord> DecodeBar(std::string_view data);

struct ChartFormatRecord {
  bool vary_colours = false;
  std::uint16_t order = 0;
};
std::optional<ChartFormatRecord> DecodeChartFormat(std::string_view data);

std::optional<std::uint16_t>
DecodeU16Record(std::string_view data); // AXESUSED, AXISPARENT, AXIS,
                                        // FONTX, IFMT, AXISLINEFORMAT,
                                        // DEFAULTTEXT, SERFMT, SERTOCRT

struct TickRecord {
  std::uint8_t major = 2, minor = 0, label_position = 3;
  std::uint32_t rgb = 0;
  bool automatic_colour = true;
  bool automatic_rotation = true;
  std::uint16_t colour_index = 0;
  std::uint16_t rotation = 0; // TEXT's trot: 0..90 up, 91..180 down, 255 stacked
};
std::optional<TickRecord> DecodeTick(std::string_view data);

struct CatSerRangeRecord {
  bool between = true;
};
std::optional<CatSerRangeRecord> DecodeCatSerRange(std::string_view data);

// VALUERANGE's flags; its bounds and units are the run's to set.
struct ValueRangeRecord {
  bool logarithmic = false; // fLog: a base-10 scale
  bool reversed = false;    // fReversed: plotted from the maximum down
};
std::optional<ValueRangeRecord> DecodeValueRange(std::string_view data);

struct AxcExtRecord {
  bool date_axis = false;
};
std::optional<AxcExtRecord> DecodeAxcExt(std::string_view data);

struct TextRecord {
  std::uint32_t rgb = 0;
  bool automatic_colour = true;
  bool deleted = false;
  std::uint16_t colour_index = 0;
  std::uint16_t rotation = 0;
};
std::optional<TextRecord> DecodeText(std::string_view data);

struct ObjectLinkRecord {
  std::uint16_t target = 0; // 1 chart title, 2 value axis, 3 category axis, 4 series or point
};
std::optional<ObjectLinkRecord> DecodeObjectLink(std::string_view data);

std::optional<std::string> DecodeSeriesText(std::string_view data);

struct LegendRecord {
  std::uint8_t position = 3; // 0 bottom, 1 corner, 2 top, 3 right, 4 left, 7 not docked
};
std::optional<LegendRecord> DecodeLegend(std::string_view data);

struct FrameRecord {
  std::uint16_t type = 0;
};
std::optional<FrameRecord> DecodeFrame(std::string_view data);

// The colour of a LongRGB field (red, green, blue, reserved).
legacy::Rgb RgbOf(std::uint32_t rgb);

} // namespace trevallo::workbook::biff
