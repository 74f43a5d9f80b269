#include "workbook/biff/xls_conditional_format_records.h"

#include <array>

#include "workbook/biff/record_fields.h"
#include "workbook/biff/xls_sheet_areas.h"

namespace trevallo::workbook {
namespace {

constexpr std::array<const char *, 9> kOperators = {"",
                                                    "between",
                                                    "notBetween",
                                                    "equal",
                                                    "notEqual",
                                                    "greaterThan",
                                                    "lessThan",
                                                    "greaterThanOrEqual",
                                                    "lessThanOrEqual"};

// DXFN's first flags: a set bit of the "not changed" ones leaves that part alone; the "has"
// ones say which blocks follow.
enum : std::uint32_t {
  kLeftNotSet = 1u << 10,
  kRightNotSet = 1u << 11,
  kTopNotSet = 1u << 12,
  kBottomNotSet = 1u << 13,
  kPatternNotSet = 1u << 16,
  kForegroundNotSet = 1u << 17,
  kBackgroundNotSet = 1u << 18,
  kHasNumber = 1u << 25,
  kHasFont = 1u << 26,
  kHasAlignment = 1u << 27,
  kHasBorder = 1u << 28,
  kHasPattern = 1u << 29,
  kHasProtection = 1u << 30,
};

// DXFFntD: 118 bytes, of which the style, weight and colour with their "not changed" flags.
void ReadFont(BiffRecordFields &fields, const BiffCellLooks &looks, DifferentialLook &look) {
  const std::string_view font = fields.Bytes(118);
  const std::uint32_t style = BiffU32(font, 68);
  const std::uint16_t weight = BiffU16(font, 72);
  const std::uint32_t colour = BiffU32(font, 80);
  const std::uint32_t style_not_set = BiffU32(font, 88);
  const std::uint32_t weight_not_set = BiffU32(font, 100);
  if (!(style_not_set & 0x02)) look.italic = (style & 0x02) != 0;
  if (!(style_not_set & 0x80)) look.strike = (style & 0x80) != 0;
  if (!weight_not_set) look.bold = weight >= 700;
  if (colour != 0xFFFFFFFF && colour < 0x7FFF) {
    look.font_color = looks.Color(static_cast<std::uint16_t>(colour));
  }
}

void ReadBorder(BiffRecordFields &fields, std::uint32_t flags, const BiffCellLooks &looks,
                DifferentialLook &look) {
  const std::uint32_t sides = fields.U32();
  const std::uint32_t more = fields.U32();
  const auto side = [&](BorderSide &out, std::uint32_t not_set, unsigned style, unsigned colour) {
    if (flags & not_set) return;
    out.style = BiffBorderStyle(style);
    if (!out.style.empty()) out.color = looks.Color(static_cast<std::uint16_t>(colour));
  };
  side(look.border.left, kLeftNotSet, sides & 0x0F, (sides >> 16) & 0x7F);
  side(look.border.right, kRightNotSet, (sides >> 4) & 0x0F, (sides >> 23) & 0x7F);
  side(look.border.top, kTopNotSet, (sides >> 8) & 0x0F, more & 0x7F);
  side(look.border.bottom, kBottomNotSet, (sides >> 12) & 0x0F, (more >> 7) & 0x7F);
}

void ReadPattern(BiffRecordFields &fields, std::uint32_t flags, const BiffCellLooks &looks,
                 DifferentialLook &look) {
  const std::uint16_t pattern = fields.U16();
  const std::uint16_t colours = fields.U16();
  if (!(flags & kPatternNotSet)) look.fill.pattern = BiffFillPattern((pattern >> 10) & 0x3F);
  if (!(flags & kForegroundNotSet)) look.fill.foreground = looks.Color(colours & 0x7F);
  if (!(flags & kBackgroundNotSet)) look.fill.background = looks.Color((colours >> 7) & 0x7F);
  look.has_fill =
      !look.fill.pattern.empty() || !look.fill.foreground.empty() || !look.fill.background.empty();
}

DifferentialLook ReadDxfn(BiffRecordFields &fields, const BiffCellLooks &looks) {
  const std::uint32_t flags = fields.U32();
  const std::uint16_t more = fields.U16();
  DifferentialLook look;
  if (flags & kHasNumber) {
    if (more & 0x0001) { // a format code of its own: its length first, itself counted
      const std::size_t length = fields.U16();
      if (length < 2) fields.Fail("的数字格式长度无效");
      fields.Skip(length - 2);
    } else {
      fields.Skip(2);
    }
  }
  if (flags & kHasFont) ReadFont(fields, looks, look);
  if (flags & kHasAlignment) fields.Skip(8);
  if (flags & kHasBorder) ReadBorder(fields, flags, looks, look);
  if (flags & kHasPattern) ReadPattern(fields, flags, looks, look);
  if (flags & kHasProtection) fields.Skip(2);
  return look;
}

} // namespace

ConditionalFormat ReadCondFmtRecord(const XlsStream &stream, const BiffRecord &record,
                                    std::size_t &rules) {
  BiffRecordFields fields(stream, record);
  rules = fields.U16();
  fields.Skip(2 + 8); // the recalculation flag and id, the ranges' bounding box
  ConditionalFormat format;
  format.areas = ReadSheetAreas(fields);
  if (format.areas.empty()) fields.Fail("的单元格区域为空");
  return format;
}

std::optional<ConditionalRule> ReadCfRecord(const XlsStream &stream, const BiffRecord &record,
                                            const ConditionalFormat &format,
                                            const FormulaNames &names, const BiffCellLooks &looks,
                                            std::string &untaken) {
  BiffRecordFields fields(stream, record);
  const std::uint8_t kind = fields.U8();
  const std::uint8_t op = fields.U8();
  const std::size_t first_length = fields.U16();
  const std::size_t second_length = fields.U16();
  ConditionalRule rule;
  rule.look = ReadDxfn(fields, looks);
  const std::string_view first = fields.Bytes(first_length);
  const std::string_view second = fields.Bytes(second_length);
  if (kind == 1 && op >= 1 && op < kOperators.size()) {
    rule.type = "cellIs";
    rule.op = kOperators[op];
  } else if (kind == 2) {
    rule.type = "expression";
  } else {
    untaken = "条件类型 " + std::to_string(kind);
    return std::nullopt;
  }
  const CellArea &corner = format.areas.front();
  const FormulaBase base{corner.first_row, static_cast<std::uint16_t>(corner.first_column), true};
  for (const std::string_view tokens : {first, second}) {
    if (tokens.empty()) continue;
    TurnedFormula turned = FormulaText(tokens, names, base);
    if (!turned.text) {
      untaken = turned.untaken;
      return std::nullopt;
    }
    rule.formulas.push_back(std::move(*turned.text));
  }
  const bool two = rule.op == std::string("between") || rule.op == std::string("notBetween");
  if (rule.formulas.empty() || (two && rule.formulas.size() < 2)) {
    untaken = "缺少条件公式";
    return std::nullopt;
  }
  if (!two) rule.formulas.resize(1);
  return rule;
}

} // namespace trevallo::workbook
