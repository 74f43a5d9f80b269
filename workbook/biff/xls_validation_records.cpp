#include "workbook/biff/xls_validation_records.h"

#include <algorithm>
#include <array>

#include "workbook/biff/record_fields.h"
#include "workbook/biff/xls_sheet_areas.h"

namespace trevallo::workbook {
namespace {

constexpr std::array<const char *, 8> kTypes = {"none", "whole", "decimal",    "list",
                                                "date", "time",  "textLength", "custom"};
constexpr std::array<const char *, 8> kOperators = {
    "between",  "notBetween",         "equal",          "notEqual", "greaterThan",
    "lessThan", "greaterThanOrEqual", "lessThanOrEqual"};
constexpr std::array<const char *, 3> kErrorStyles = {"stop", "warning", "information"};

// Writers store an empty text of a DV as the one character NUL. Excel takes titles of up to 32
// characters and messages of up to 255, and repairs a file that holds longer ones.
std::string DvText(BiffRecordFields &fields, std::size_t most) {
  std::string text = fields.UnicodeString();
  if (text == std::string(1, '\0')) return std::string();
  std::size_t characters = 0;
  for (const char c : text)
    characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  if (characters > most) fields.Fail("的提示文字超过 " + std::to_string(most) + " 个字符");
  return text;
}

std::string_view FormulaTokens(BiffRecordFields &fields) {
  const std::size_t length = fields.U16();
  fields.Skip(2);
  return fields.Bytes(length);
}

// A list typed into the rule is one string token of its items, NUL separated.
std::optional<std::string> Turn(std::string_view tokens, bool typed_list, const FormulaNames &names,
                                FormulaBase base, std::string &untaken) {
  if (tokens.empty()) return std::string();
  TurnedFormula turned = FormulaText(tokens, names, base);
  if (!turned.text) {
    untaken = turned.untaken;
    return std::nullopt;
  }
  if (typed_list) std::replace(turned.text->begin(), turned.text->end(), '\0', ',');
  return std::move(*turned.text);
}

} // namespace

std::optional<DataValidation> ReadValidationRecord(const XlsStream &stream,
                                                   const BiffRecord &record,
                                                   const FormulaNames &names,
                                                   std::string &untaken) {
  BiffRecordFields fields(stream, record);
  const std::uint32_t flags = fields.U32();
  DataValidation rule;
  const std::size_t type = flags & 0x0F;
  if (type >= kTypes.size()) {
    untaken = "有效性类型 " + std::to_string(type);
    return std::nullopt;
  }
  rule.type = kTypes[type];
  rule.error_style = kErrorStyles[std::min<std::size_t>((flags >> 4) & 0x07, 2)];
  const bool typed_list = (flags & 0x80) != 0;
  rule.allow_blank = (flags & 0x100) != 0;
  rule.hide_drop_down = (flags & 0x200) != 0;
  rule.show_input = (flags & 0x40000) != 0;
  rule.show_error = (flags & 0x80000) != 0;
  rule.op = kOperators[std::min<std::size_t>((flags >> 20) & 0x0F, kOperators.size() - 1)];
  rule.prompt_title = DvText(fields, 32);
  rule.error_title = DvText(fields, 32);
  rule.prompt = DvText(fields, 255);
  rule.error = DvText(fields, 255);
  const std::string_view first = FormulaTokens(fields);
  const std::string_view second = FormulaTokens(fields);
  rule.areas = ReadSheetAreas(fields);
  if (rule.areas.empty()) fields.Fail("的单元格区域为空");
  const FormulaBase base{rule.areas.front().first_row,
                         static_cast<std::uint16_t>(rule.areas.front().first_column), true};
  auto formula1 = Turn(first, typed_list, names, base, untaken);
  auto formula2 = Turn(second, false, names, base, untaken);
  if (!formula1 || !formula2) return std::nullopt;
  rule.formula1 = std::move(*formula1);
  if (rule.op == std::string("between") || rule.op == std::string("notBetween")) {
    rule.formula2 = std::move(*formula2);
  }
  return rule;
}

} // namespace trevallo::workbook
