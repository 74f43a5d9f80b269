#include "workbook/model/cell_reference.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "workbook/model/cell_value.h"

namespace trevallo::workbook {

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One end of an area: "$A$2", "b7", "A" (a whole column). Rows and columns come back 0-based.
struct AreaEnd {
  bool has_column = false;
  bool has_row = false;
  std::uint32_t column = 0;
  std::uint32_t row = 0;
};

[[noreturn]] void Refuse(std::string_view address) {
  throw std::invalid_argument("not a cell address: \"" + std::string(address) + "\"");
}

// One end of an area, or nullopt for anything that is none or lies beyond the sheet.
std::optional<AreaEnd> ReadEnd(std::string_view text) {
  AreaEnd end;
  std::size_t i = 0;
  if (i < text.size() && text[i] == '$') ++i;
  std::uint64_t column = 0;
  std::size_t letters = 0;
  for (; i < text.size() && IsLetter(text[i]); ++i, ++letters) {
    if (letters == 3) return std::nullopt;
    const char upper = static_cast<char>(text[i] & ~0x20);
    column = column * 26 + static_cast<std::uint64_t>(upper - 'A' + 1);
  }
  if (letters == 0) return std::nullopt; // whole rows ("2:5") are not used; nor is a lone "$"
  if (column > kMaxColumns) return std::nullopt;
  end.has_column = true;
  end.column = static_cast<std::uint32_t>(column - 1);
  if (i < text.size() && text[i] == '$') {
    ++i;
    if (i == text.size()) return std::nullopt;
  }
  std::uint64_t row = 0;
  std::size_t digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
    if (digits == 7) return std::nullopt;
    row = row * 10 + static_cast<std::uint64_t>(text[i] - '0');
  }
  if (i != text.size()) return std::nullopt;
  if (digits > 0) {
    if (row == 0 || row > kMaxRows) return std::nullopt;
    end.has_row = true;
    end.row = static_cast<std::uint32_t>(row - 1);
  }
  return end;
}

AreaEnd ParseEnd(std::string_view text, std::string_view address) {
  const std::optional<AreaEnd> end = ReadEnd(text);
  if (!end) Refuse(address);
  return *end;
}

} // namespace

CellArea ParseA1Area(std::string_view address) {
  const auto colon = address.find(':');
  const std::string_view first_text = address.substr(0, colon);
  const std::string_view last_text =
      colon == std::string_view::npos ? first_text : address.substr(colon + 1);
  if (first_text.empty() || last_text.empty() || last_text.find(':') != std::string_view::npos) {
    Refuse(address);
  }
  const AreaEnd first = ParseEnd(first_text, address);
  const AreaEnd last = ParseEnd(last_text, address);
  if (first.has_row != last.has_row) Refuse(address); // "A1:B" mixes a cell and a column
  if (!first.has_row && colon == std::string_view::npos) Refuse(address); // a lone "A"

  CellArea area;
  // Excel reads "B9:A2" as the same rectangle as "A2:B9".
  area.first_column = std::min(first.column, last.column);
  area.last_column = std::max(first.column, last.column);
  if (first.has_row) {
    area.first_row = std::min(first.row, last.row);
    area.last_row = std::max(first.row, last.row);
  } else {
    area.whole_columns = true;
    area.first_row = 0;
    area.last_row = kMaxRows - 1;
  }
  return area;
}

bool ParseCellName(std::string_view text, std::uint32_t &row, std::uint32_t &column) {
  const std::optional<AreaEnd> end = ReadEnd(text);
  if (!end || !end->has_row) return false;
  row = end->row;
  column = end->column;
  return true;
}

std::string ColumnLetters(std::uint32_t column) {
  std::string letters;
  std::uint64_t n = static_cast<std::uint64_t>(column) + 1;
  while (n > 0) {
    const auto digit = static_cast<char>((n - 1) % 26);
    letters.insert(letters.begin(), static_cast<char>('A' + digit));
    n = (n - 1) / 26;
  }
  return letters;
}

std::string QuotedSheetName(const std::string &sheet_name) {
  std::string quoted = "'";
  for (const char c : sheet_name) {
    quoted += c;
    if (c == '\'') quoted += '\'';
  }
  quoted += '\'';
  return quoted;
}

std::string AbsoluteReference(const std::string &sheet_name, const CellArea &area) {
  std::string text = QuotedSheetName(sheet_name) + "!";
  if (area.whole_columns) {
    return text + "$" + ColumnLetters(area.first_column) + ":$" + ColumnLetters(area.last_column);
  }
  const auto cell = [](std::uint32_t row, std::uint32_t column) {
    return "$" + ColumnLetters(column) + "$" + std::to_string(static_cast<std::uint64_t>(row) + 1);
  };
  text += cell(area.first_row, area.first_column);
  if (area.first_row != area.last_row || area.first_column != area.last_column) {
    text += ":" + cell(area.last_row, area.last_column);
  }
  return text;
}

} // namespace trevallo::workbook
