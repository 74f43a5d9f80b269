// Formula cells as writers store them: with their result, or without one (openpyxl writes every
// formula as <f>…</f><v></v>).
#include <gtest/gtest.h>

#include "tests/support/case_names.h"
#include "tests/workbook/support/workbook_test_support.h"
#include "workbook/model/errors.h"
#include "workbook/open/open_workbook.h"
#include "workbook/xlsx/worksheet_reader.h"

namespace trevallo::workbook {
namespace {

using core_testing::Fixture;

WorksheetCells ReadCellXml(const std::string &cell_xml) {
  static const std::vector<CellText> shared = {CellText("s")};
  static const CellStyles styles;
  static const std::string path = "book.xlsx", part = "xl/worksheets/sheet1.xml";
  const std::string xml =
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
      "<row r=\"2\">" +
      cell_xml + "</row></sheetData></worksheet>";
  return ReadWorksheetCells(xml, WorksheetSource{shared, styles, DateSystem::Date1900, path, part});
}

struct FormulaCase {
  const char *label;
  const char *xml;
  bool without_result;           // counted, and no cell
  CellValue value = CellValue{}; // the cell's value otherwise
};

class FormulaCells : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(FormulaCells, WithoutAResultTheCellIsEmptyAndCounted) {
  const FormulaCase &c = GetParam();
  const WorksheetCells read = ReadCellXml(c.xml);
  EXPECT_EQ(read.formulas_without_result, c.without_result ? 1u : 0u);
  if (c.without_result) {
    EXPECT_TRUE(read.cells.empty());
  } else {
    ASSERT_EQ(read.cells.size(), 1u);
    EXPECT_EQ(read.cells[0].value, c.value);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormulaCells,
    ::testing::Values(
        FormulaCase{"openpyxl", "<c r=\"B2\"><f>A2*2</f><v></v></c>", true},
        FormulaCase{"empty_element", "<c r=\"B2\"><f>A2*2</f><v/></c>", true},
        FormulaCase{"no_value", "<c r=\"B2\"><f>A2*2</f></c>", true},
        FormulaCase{"shared_formula", "<c r=\"B2\"><f t=\"shared\" si=\"0\"/><v></v></c>", true},
        FormulaCase{"logical", "<c r=\"B2\" t=\"b\"><f>TRUE()</f><v></v></c>", true},
        FormulaCase{"error", "<c r=\"B2\" t=\"e\"><f>NA()</f><v></v></c>", true},
        FormulaCase{"shared_string", "<c r=\"B2\" t=\"s\"><f>A2</f><v></v></c>", true},
        FormulaCase{"stored_number", "<c r=\"B2\"><f>A2*2</f><v>4</v></c>", false, 4.0},
        FormulaCase{"stored_error", "<c r=\"B2\" t=\"e\"><f>NA()</f><v>#N/A</v></c>", false,
                    CellError::NA},
        // An empty text is a result like any other.
        FormulaCase{"empty_text_result", "<c r=\"B2\" t=\"str\"><f>\"\"</f><v></v></c>", false,
                    CellText("")}),
    [](const auto &info) { return std::string(info.param.label); });

TEST(FormulaReading, AnEmptyNumberWithoutAFormulaIsStillRefused) {
  try {
    ReadCellXml("<c r=\"B2\"><v></v></c>");
    FAIL() << "accepted";
  } catch (const FileFormatError &e) {
    EXPECT_NE(std::string(e.what()).find("无效的数字"), std::string::npos) << e.what();
  }
}

TEST(FormulaReading, OpenpyxlWorkbookKeepsItsNumbersAndCountsPerWorksheet) {
  const Document doc = OpenWorkbookFile(Fixture("cli/openpyxl_formulas.xlsx"));
  ASSERT_EQ(doc.WorksheetCount(), 2u);
  const Worksheet &ex1 = *doc.WorksheetAt(0)->worksheet();
  EXPECT_EQ(ex1.formulas_without_result, 2u);
  EXPECT_EQ(doc.WorksheetAt(1)->worksheet()->formulas_without_result, 0u);
  // B2, B3 and B5 hold numbers; B4 and B6 are the formulas.
  EXPECT_EQ(ex1.Find(2, 1)->value, CellValue(2.0));
  EXPECT_EQ(ex1.Find(3, 1), nullptr);
  EXPECT_EQ(ex1.Find(4, 1)->value, CellValue(4.0));
  EXPECT_EQ(ex1.Find(5, 1), nullptr);
}

} // namespace
} // namespace trevallo::workbook
