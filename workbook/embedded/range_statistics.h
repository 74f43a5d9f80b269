// The numbers of a worksheet area, as the worksheet functions MAX and MIN see them.
#pragma once

#include <cstddef>
#include <optional>

#include "workbook/document/document.h"
#include "workbook/model/cell_reference.h"

namespace trevallo::workbook {

struct NumberExtremes {
  std::size_t count = 0; // numbers found (dates are numbers)
  double maximum = 0;
  double minimum = 0;
  std::optional<Cell> first_error; // the first cell holding an error value, in row order
};

// Looks at the numbers inside `area` only: text, logical values and empty cells are skipped, so a
// whole-column area costs the used cells, not the sheet's rows.
NumberExtremes FindExtremes(const Worksheet &sheet, const CellArea &area);

} // namespace trevallo::workbook
