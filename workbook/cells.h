// The embedded engine's public face, the door to cells: what a worksheet cell holds, A1-style
// addresses, and texts read as Excel reads a typed entry.
//
//   Cell {row, column, value, is_date}, CellValue (empty, number, CellText, bool, CellError)
//   CellErrorText(error), DateSystem (Date1900, Date1904)
//   CellArea ParseA1Area("A2:A8000"), AbsoluteReference(sheet, area)
//   ReadTypedNumber(text), ReadTypedEntry(text, dates), DateSerial(year, month, day, dates)
//
// Contract:
// - Rows and columns count from 0 (A1 is row 0, column 0); dates are numbers, the serials of the
//   workbook's date system, shown as dates when the cell's format says so (is_date).
// - Readings follow Excel under the English (United States) locale; what it would not read as a
//   number or date gives nullopt, an address it would refuse throws std::invalid_argument.
#pragma once

#include "workbook/model/cell_reference.h"
#include "workbook/model/cell_value.h"
#include "workbook/model/typed_entry.h"
