// The value a worksheet cell holds, as the embedded engine keeps it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "workbook/model/cell_text.h"

namespace trevallo::workbook {

// Excel's error values (#NULL!, #DIV/0!, …) by their BIFF codes.
enum class CellError : std::uint8_t {
  Null = 0x00,
  Div0 = 0x07,
  Value = 0x0F,
  Ref = 0x17,
  Name = 0x1D,
  Num = 0x24,
  NA = 0x2A,
  GettingData = 0x2B,
};
const char *CellErrorText(CellError error); // "#DIV/0!"

// Empty, number (dates are numbers: serials of the workbook's date system), text, logical or error.
// Formula cells hold their cached result. Sixteen bytes: texts are shared, not held.
using CellValue = std::variant<std::monostate, double, CellText, bool, CellError>;

// A cell of a worksheet: position from 0 (A1 is row 0, column 0), value, and whether its number
// format shows it as a date. Worksheets hold millions: 24 bytes each.
struct Cell {
  Cell() = default;
  Cell(std::uint32_t row, std::uint32_t column, CellValue value, bool is_date = false)
      : row(row), column(static_cast<std::uint16_t>(column)), is_date(is_date),
        value(std::move(value)) {}

  std::uint32_t row = 0;
  std::uint16_t column = 0; // below kMaxColumns
  bool is_date = false;
  CellValue value;
};

// The workbook's date system: serial 1 is 1900-01-01 (with Excel's phantom 1900-02-29), or
// serial 0 is 1904-01-01.
enum class DateSystem { Date1900, Date1904 };

// Limits every reader keeps, so a bad file gives an error, never unbounded memory.
inline constexpr std::uint32_t kMaxRows = 1048576;  // rows of a worksheet
inline constexpr std::uint32_t kMaxColumns = 16384; // columns of a worksheet (XFD)

static_assert(sizeof(Cell) <= 24, "a cell is kept small: worksheets hold millions");

} // namespace trevallo::workbook
