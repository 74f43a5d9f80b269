#include "workbook/model/cell_order.h"

#include <gtest/gtest.h>

namespace trevallo::workbook {
namespace {

TEST(KeptCellOrder, SortsByRowThenColumnAndKeepsTheLastOfAPosition) {
  // Row 1 column 0 is given twice: the second (index 3) stays; B1 (index 0) sorts after A1.
  const std::vector<Cell> cells = {Cell(0, 1, 1.0), Cell(1, 0, 2.0), Cell(0, 0, 3.0),
                                   Cell(1, 0, 4.0), Cell(0, 2, 5.0)};
  EXPECT_FALSE(InCellOrder(cells));
  EXPECT_EQ(KeptCellOrder(cells), (std::vector<std::size_t>{2, 0, 4, 3}));
}

TEST(KeptCellOrder, CellsInOrderAreKeptAsTheyAre) {
  const std::vector<Cell> in_order = {Cell(0, 0, 1.0), Cell(0, 5, 2.0), Cell(3, 1, 3.0)};
  EXPECT_TRUE(InCellOrder(in_order));
  EXPECT_EQ(KeptCellOrder(in_order), (std::vector<std::size_t>{0, 1, 2}));
  const std::vector<Cell> repeated = {Cell(0, 0, 1.0), Cell(0, 0, 2.0)};
  EXPECT_FALSE(InCellOrder(repeated)) << "a position given twice is not in order";
  EXPECT_EQ(KeptCellOrder(repeated), (std::vector<std::size_t>{1}));
}

} // namespace
} // namespace trevallo::workbook
