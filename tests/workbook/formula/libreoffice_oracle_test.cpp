// The formulas of the Cases sheet of files written by XlsxWriter (results saved as 0, full
// recalculation on load asked), openpyxl (no results) and Spreadsheet::WriteExcel (results 0,
// the FORMULA flags asking for a computation), computed when opened, against what LibreOffice
// computes for the same files (tests/fixtures/formulas/cases.expected.tsv, made by
// make_formula_fixtures.py with calculateAll through UNO).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "tests/support/case_names.h"
#include "tests/workbook/support/workbook_test_support.h"
#include "workbook/model/cell_reference.h"
#include "workbook/open/open_workbook.h"

namespace trevallo::workbook {
namespace {

struct Expected {
  std::string file, cell, kind, value, label;
};

std::vector<Expected> ReadExpected() {
  std::ifstream in(core_testing::Fixture("formulas/cases.expected.tsv"));
  std::vector<Expected> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Expected row;
    std::getline(fields, row.file, '\t');
    std::getline(fields, row.cell, '\t');
    std::getline(fields, row.kind, '\t');
    std::getline(fields, row.value, '\t');
    std::getline(fields, row.label, '\t');
    rows.push_back(row);
  }
  return rows;
}

// Where LibreOffice and Excel differ, Excel is what the chart follows: these rows say what Excel
// gives instead of LibreOffice's value (file "*": in every file).
struct Divergence {
  const char *file, *cell, *kind, *value, *why;
};
constexpr Divergence kDivergences[] = {
    {"openpyxl_cases.xlsx", "B8", "n", "0.5",
     "=50% is 0.5 in Excel; LibreOffice gives 50 for openpyxl's file (0.5 for XlsxWriter's)"},
    {"*", "B17", "n", "0",
     "Excel's SUM skips a logical value in a range; LibreOffice keeps TRUE as the number 1"},
    {"*", "B22", "n", "10", "Excel's COUNT skips a logical value in a range (LibreOffice: 11)"},
};

void Apply(Expected &row) {
  for (const Divergence &d : kDivergences) {
    if ((row.file == d.file || std::string(d.file) == "*") && row.cell == d.cell) {
      row.kind = d.kind;
      row.value = d.value;
    }
  }
}

class LibreOfficeOracle : public ::testing::TestWithParam<const char *> {};

TEST_P(LibreOfficeOracle, EveryCaseAsLibreOfficeComputesIt) {
  const std::string file = GetParam();
  const Document document = OpenWorkbookFile(core_testing::Fixture("formulas/" + file));
  const auto sheet = document.SheetNamed("Cases");
  ASSERT_NE(sheet, nullptr);
  const Worksheet &cases = *sheet->worksheet();
  std::size_t checked = 0;
  for (Expected row : ReadExpected()) {
    if (row.file != file) continue;
    Apply(row);
    ++checked;
    SCOPED_TRACE(file + " " + row.cell + " (" + row.label + ")");
    std::uint32_t r = 0, c = 0;
    ASSERT_TRUE(ParseCellName(row.cell, r, c));
    const Cell *cell = cases.Find(r, c);
    const bool told = std::any_of(
        cases.formula_problems.begin(), cases.formula_problems.end(),
        [&](const FormulaProblem &p) { return p.row == r && p.column == c && !p.cause.empty(); });
    if (row.kind == "problem") {
      EXPECT_TRUE(!cell || std::holds_alternative<std::monostate>(cell->value))
          << "a formula that gives no value holds none";
      EXPECT_TRUE(told) << "and is told";
      continue;
    }
    EXPECT_FALSE(told);
    ASSERT_NE(cell, nullptr);
    if (row.kind == "s") {
      ASSERT_TRUE(std::holds_alternative<CellText>(cell->value));
      EXPECT_EQ(std::get<CellText>(cell->value).str(), row.value);
    } else if (row.kind == "b") {
      EXPECT_EQ(cell->value, CellValue(row.value == "1"));
    } else if (row.kind == "e") {
      ASSERT_TRUE(std::holds_alternative<CellError>(cell->value));
      EXPECT_EQ(CellErrorText(std::get<CellError>(cell->value)), row.value);
    } else {
      // LibreOffice does not mark a comparison's result of a legacy file as logical: a logical
      // value of ours counts as its 1 or 0 there.
      double number = 0;
      if (const bool *logical = std::get_if<bool>(&cell->value)) {
        number = *logical ? 1 : 0;
      } else {
        ASSERT_TRUE(std::holds_alternative<double>(cell->value));
        number = std::get<double>(cell->value);
      }
      const double expected = std::stod(row.value);
      EXPECT_NEAR(number, expected, 1e-13 * std::max(1.0, std::abs(expected)));
    }
  }
  EXPECT_GT(checked, 50u) << "the oracle has the file's cases";
  EXPECT_EQ(cases.stale_formulas.size(), checked) << "every formula was computed";
}

INSTANTIATE_TEST_SUITE_P(Files, LibreOfficeOracle,
                         ::testing::Values("xlsxwriter_cases.xlsx", "openpyxl_cases.xlsx",
                                           "writeexcel_cases.xls"),
                         [](const auto &info) { return testing::CaseName(info.param); });

} // namespace
} // namespace trevallo::workbook
