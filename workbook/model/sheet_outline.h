// The outline of a worksheet: where summary rows and columns stand beside their details and the
// deepest levels; each row's and column's own level is in its look.
#pragma once

#include <cstdint>

namespace trevallo::workbook {

struct SheetOutline {
  std::uint8_t row_levels = 0, column_levels = 0; // 0: none
  bool summary_below = true;                      // the summary row under its detail rows
  bool summary_right = true;                      // the summary column right of its details
  bool show_symbols = true;
};

} // namespace trevallo::workbook
