// The texts the result window's tables show for the cells of a workbook: dates as yyyy-mm-dd
// with the time of day when they have one, in the workbook's own date system.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ui/embedded_spreadsheet_engine.h"

namespace trevallo::ui::testing {
namespace {

struct ShownCellCase {
  const char *name;
  const char *path; // under tests/fixtures
  std::uint32_t row, column;
  const char *text;
  friend void PrintTo(const ShownCellCase &c, std::ostream *out) { *out << c.name; }
};

class ResultCellsTest : public ::testing::TestWithParam<ShownCellCase> {};

TEST_P(ResultCellsTest, ShowDatesAsTheSheetHoldsThem) {
  const ShownCellCase &c = GetParam();
  auto engine = MakeEmbeddedSpreadsheetEngine();
  auto application = engine->Factory()();
  auto workbook =
      application->OpenWorkbook(std::string(TREVALLO_SOURCE_DIR) + "/tests/fixtures/" + c.path);
  const auto result = engine->Result(*workbook);
  ASSERT_FALSE(result->Sheets().empty());
  ASSERT_FALSE(result->Sheets()[0].is_chart);
  for (const CellText &cell : result->Cells(0)) {
    if (cell.row == c.row && cell.column == c.column) {
      EXPECT_EQ(cell.text, c.text);
      return;
    }
  }
  ADD_FAILURE() << "no cell at row " << c.row + 1 << ", column " << c.column + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Cells, ResultCellsTest,
    ::testing::Values(ShownCellCase{"Date", "xlsx/cells.xlsx", 2, 0, "2000-01-01"},
                      ShownCellCase{"DateWithTimeOfDay", "xlsx/cells.xlsx", 2, 1,
                                    "2008-12-31 12:00:00"},
                      ShownCellCase{"BuiltInDateFormat", "xlsx/cells.xlsx", 2, 2, "2000-01-01"},
                      ShownCellCase{"Date1904", "xlsx/date1904.xlsx", 0, 0, "2000-01-01"},
                      ShownCellCase{"NumberBesideA1904Date", "xlsx/date1904.xlsx", 0, 1, "7"},
                      ShownCellCase{"LegacyDate1904", "xls/date1904.xls", 0, 0, "2000-01-01"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace trevallo::ui::testing
