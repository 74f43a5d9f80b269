#include "workbook/biff/xls_autofilter_records.h"

#include <array>
#include <charconv>
#include <cstring>
#include <stdexcept>

#include "workbook/biff/record_fields.h"

namespace trevallo::workbook {
namespace {

constexpr std::array<const char *, 7> kOperators = {
    "", "lessThan", "equal", "lessThanOrEqual", "greaterThan", "notEqual", "greaterThanOrEqual"};

enum : std::uint8_t {
  kUnused = 0x00,
  kRk = 0x02,
  kNumber = 0x04,
  kText = 0x06,
  kBoolOrError = 0x08,
  kBlanks = 0x0C,
  kNotBlanks = 0x0E,
};

std::string NumberText(double value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, ec == std::errc() ? end : buffer);
}

double RkValue(std::uint32_t rk) {
  double value;
  if (rk & 0x02) {
    value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
  } else {
    const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
    std::memcpy(&value, &bits, sizeof value);
  }
  return (rk & 0x01) ? value / 100 : value;
}

// One AFDOper: its kind, comparison and 8 bytes of value; a text's characters come after both.
struct Doper {
  std::uint8_t kind = kUnused;
  std::uint8_t comparison = 0;
  std::string_view value;
};

Doper ReadDoper(BiffRecordFields &fields) {
  Doper doper;
  doper.kind = fields.U8();
  doper.comparison = fields.U8();
  doper.value = fields.Bytes(8);
  return doper;
}

// The condition of one doper, its text read from `fields` when it holds one; false for a
// doper the result cannot hold.
bool Condition(BiffRecordFields &fields, const Doper &doper, FilterColumn &column) {
  FilterCondition condition;
  if (doper.comparison < kOperators.size() && doper.comparison > 0) {
    condition.op = kOperators[doper.comparison];
  } else if (doper.kind != kBlanks && doper.kind != kNotBlanks) {
    return false;
  }
  switch (doper.kind) {
  case kRk: condition.value = NumberText(RkValue(BiffU32(doper.value, 0))); break;
  case kNumber: condition.value = NumberText(BiffF64(doper.value, 0)); break;
  case kText: {
    const std::size_t length = static_cast<std::uint8_t>(doper.value[4]);
    const bool wide = (fields.U8() & 0x01) != 0;
    condition.value = fields.Characters(length, wide);
    break;
  }
  case kBlanks: column.blanks = true; return true;
  case kNotBlanks:
    condition.op = "notEqual";
    condition.value = " ";
    break;
  default: return false;
  }
  column.conditions.push_back(std::move(condition));
  return true;
}

} // namespace

std::optional<FilterColumn> ReadAutofilterRecord(const XlsStream &stream,
                                                 const BiffRecord &record) {
  BiffRecordFields fields(stream, record);
  FilterColumn column;
  column.column = fields.U16();
  const std::uint16_t flags = fields.U16();
  const Doper first = ReadDoper(fields);
  const Doper second = ReadDoper(fields);
  if (flags & 0x0010) {
    column.top =
        TopFilter{(flags & 0x0020) != 0, (flags & 0x0040) != 0, static_cast<unsigned>(flags >> 7)};
    return column;
  }
  column.all_conditions = (flags & 0x0003) == 0;
  for (const Doper &doper : {first, second}) {
    if (doper.kind == kUnused) continue;
    if (!Condition(fields, doper, column)) return std::nullopt;
  }
  if (column.conditions.empty() && !column.blanks) return std::nullopt;
  if (column.blanks && !column.conditions.empty()) return std::nullopt;
  return column;
}

std::optional<CellArea> FilterDatabaseArea(const std::vector<DefinedName> &names,
                                           std::size_t sheet) {
  for (const DefinedName &name : names) {
    if (name.name != "_xlnm._FilterDatabase" || name.sheet != sheet) continue;
    const std::size_t bang = name.formula.rfind('!');
    if (bang == std::string::npos) return std::nullopt;
    try {
      return ParseA1Area(std::string_view(name.formula).substr(bang + 1));
    } catch (const std::invalid_argument &) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

} // namespace trevallo::workbook
