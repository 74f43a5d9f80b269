// Cells read and written through the spreadsheet interface: a range's values and number format,
// and a worksheet added by a run filled with values, number formats, borders and column widths.
// Areas are bounded (kMaxAreaCells) so that a whole-column range cannot ask for millions of cells.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/spreadsheet_automation.h"
#include "workbook/document/document.h"
#include "workbook/model/cell_reference.h"

namespace trevallo::workbook {

inline constexpr std::size_t kMaxAreaCells = 1'000'000;

// The values of the area, row by row: dates as serials, an error value as its text. Throws
// AutomationError naming `operation` for an area of more than kMaxAreaCells.
std::vector<Value> ReadCellValues(const Worksheet &sheet, const CellArea &area,
                                  const std::string &operation);

// The number format code the area's value cells share ("" for General); "" also when they differ
// or the workbook keeps no formats for the sheet (one added by a run).
std::string CommonNumberFormat(const Document &document, const Worksheet &sheet,
                               const CellArea &area);

// Writes `values` (`columns` to a row) into the area, replacing what its cells held; an empty
// value leaves an empty cell that can carry a look. Throws AutomationError naming `operation`
// when the values do not fill the area.
void WriteCellValues(Worksheet &sheet, const CellArea &area, const std::vector<Value> &values,
                     std::size_t columns, const std::string &operation);

// Changes the look of every cell of the area (empty ones made) by `change`; the looks are the
// document's (`cell_looks`, which `sheet.looks` index).
void ChangeCellLooks(Document &document, Worksheet &sheet, const CellArea &area,
                     const std::function<void(CellLook &)> &change, const std::string &operation);

// The width of the area's columns, in characters of the default font.
void SetColumnWidth(Worksheet &sheet, const CellArea &area, double width);

} // namespace trevallo::workbook
