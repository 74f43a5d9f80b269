// A1-style cell addresses and the sheet-qualified references that charts hold.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace trevallo::workbook {

// A rectangle of cells, 0-based and inclusive. "a:b" is columns A to B over every row.
struct CellArea {
  std::uint32_t first_row = 0;
  std::uint32_t first_column = 0;
  std::uint32_t last_row = 0;
  std::uint32_t last_column = 0;
  bool whole_columns = false; // given as "A:B": the rows are all rows of the sheet
};

// Parses "A2:A8000", "B7", "a:b", "$A$2:$B$9" (letters in any case). Throws std::invalid_argument
// with the address for anything else or beyond the sheet's last row or column.
CellArea ParseA1Area(std::string_view address);

// One cell by the same rules: "B12", "$B$12", "b12" → row 11, column 1 (0-based). False for
// anything else or beyond the sheet. Cheap enough for every cell of a worksheet part.
bool ParseCellName(std::string_view text, std::uint32_t &row, std::uint32_t &column);

// "A", "B", …, "XFD" for columns 0, 1, …, 16383.
std::string ColumnLetters(std::uint32_t column);

// The sheet name as a formula writes it: always between apostrophes, an apostrophe doubled.
std::string QuotedSheetName(const std::string &sheet_name);

// "'EX1'!$A$2:$A$8000" (a single cell without the colon part).
std::string AbsoluteReference(const std::string &sheet_name, const CellArea &area);

} // namespace trevallo::workbook
