#include "workbook/model/cell_order.h"

#include <algorithm>
#include <numeric>

namespace trevallo::workbook {

namespace {

bool Before(const Cell &a, const Cell &b) {
  return a.row != b.row ? a.row < b.row : a.column < b.column;
}

bool SamePosition(const Cell &a, const Cell &b) { return a.row == b.row && a.column == b.column; }

} // namespace

bool InCellOrder(const std::vector<Cell> &cells) {
  return std::adjacent_find(cells.begin(), cells.end(), [](const Cell &a, const Cell &b) {
           return !Before(a, b);
         }) == cells.end();
}

std::vector<std::size_t> KeptCellOrder(const std::vector<Cell> &cells) {
  std::vector<std::size_t> order(cells.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Stable: of one position's cells, the one given last stays last.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return Before(cells[a], cells[b]); });
  std::vector<std::size_t> kept;
  kept.reserve(order.size());
  for (std::size_t i : order) {
    if (!kept.empty() && SamePosition(cells[kept.back()], cells[i])) {
      kept.back() = i;
    } else {
      kept.push_back(i);
    }
  }
  return kept;
}

} // namespace trevallo::workbook
