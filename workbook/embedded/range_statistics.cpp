#include "workbook/embedded/range_statistics.h"

namespace trevallo::workbook {

NumberExtremes FindExtremes(const Worksheet &sheet, const CellArea &area) {
  NumberExtremes out;
  const std::uint32_t first_row = area.whole_columns ? 0 : area.first_row;
  const std::uint32_t last_row = area.whole_columns ? kMaxRows - 1 : area.last_row;
  sheet.ForEachIn(first_row, last_row, area.first_column, area.last_column, [&](const Cell &cell) {
    if (const double *number = std::get_if<double>(&cell.value)) {
      if (out.count == 0 || *number > out.maximum) out.maximum = *number;
      if (out.count == 0 || *number < out.minimum) out.minimum = *number;
      ++out.count;
    } else if (std::holds_alternative<CellError>(cell.value) && !out.first_error) {
      out.first_error = cell;
    }
  });
  return out;
}

} // namespace trevallo::workbook
