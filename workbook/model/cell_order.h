// The order a worksheet keeps its cells in: by row, then by column, one cell per position.
#pragma once

#include <cstddef>
#include <vector>

#include "workbook/model/cell_value.h"

namespace trevallo::workbook {

// Whether `cells` are already in that order, with no position given twice.
bool InCellOrder(const std::vector<Cell> &cells);

// Indices into `cells` of the cells to keep, in that order. Of the cells given for one position
// only the last is kept, as a reader overwriting in file order would keep it.
std::vector<std::size_t> KeptCellOrder(const std::vector<Cell> &cells);

} // namespace trevallo::workbook
