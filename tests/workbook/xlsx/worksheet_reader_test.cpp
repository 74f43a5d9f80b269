// The worksheet reader on parts written here: numbers and dates read the same whatever the
// process's locale, a value given in several pieces, prefixes and namespace declarations, formula
// cells with and without a stored result (openpyxl writes every formula as <f>…</f><v></v>).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <variant>

#include "tests/workbook/support/workbook_test_support.h"
#include "workbook/model/cell_reference.h"
#include "workbook/model/errors.h"
#include "workbook/open/open_workbook.h"
#include "workbook/xlsx/worksheet_reader.h"
#include "workbook/xlsx/xlsx_reader.h"

namespace trevallo::workbook {
namespace {

const std::string kPath = "data.xlsx";
const std::string kPart = "xl/worksheets/sheet1.xml";

// The cells of a worksheet part whose one row holds `cells`; style 1 is a date format.
WorksheetCells ReadRowCells(const std::string &cells, bool recalculate = false) {
  const std::string xml =
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<sheetData><row r=\"1\">" +
      cells + "</row></sheetData></worksheet>";
  const std::vector<CellText> shared = {CellText("共享")};
  CellStyles styles;
  styles.date_styles = {false, true};
  return ReadWorksheetCells(
      xml, WorksheetSource{shared, styles, DateSystem::Date1900, kPath, kPart, recalculate});
}

std::vector<Cell> ReadRow(const std::string &cells) { return ReadRowCells(cells).cells; }

struct NumberCase {
  const char *cell;
  double value;
  bool is_date;
};

TEST(WorksheetReader, NumbersAndDatesDoNotFollowTheProcessLocale) {
  core_testing::CommaDecimalLocale locale;
  ASSERT_TRUE(locale.active()) << "no locale with a decimal comma is installed (locales-all)";
  char *end = nullptr;
  std::strtod("0.5", &end);
  ASSERT_EQ(*end, '.') << "the C library now reads numbers with a comma";

  // 2000-01-31 is serial 36556; 12:00:30.5 is 43230.5 of the day's 86400 seconds.
  const NumberCase cases[] = {
      {"<c r=\"A1\" t=\"d\"><v>2000-01-31T12:00:30.5</v></c>", 36556 + 43230.5 / 86400, true},
      {"<c r=\"A1\" t=\"d\"><v>2000-01-31T00:00:00.25Z</v></c>", 36556 + 0.25 / 86400, true},
      {"<c r=\"A1\"><v>0.5</v></c>", 0.5, false},
      {"<c r=\"A1\" s=\"1\"><v>36526.375</v></c>", 36526.375, true},
      {"<c r=\"A1\"><v>-1.25E-3</v></c>", -0.00125, false},
      {"<c r=\"A1\"><v> 7.75 </v></c>", 7.75, false},
      {"<c r=\"A1\"><v>+1.5</v></c>", 1.5, false},
      {"<c r=\"A1\"><v>0.1</v></c>", 0.1, false},
      // Digits beyond what a double holds exactly: rounded once, as the literal is.
      {"<c r=\"A1\"><v>123456789.123456789</v></c>", 123456789.123456789, false},
      {"<c r=\"A1\"><v>9007199254740993</v></c>", 9007199254740993.0, false},
      {"<c r=\"A1\"><v>-0</v></c>", -0.0, false},
  };
  for (const NumberCase &c : cases) {
    SCOPED_TRACE(c.cell);
    const std::vector<Cell> cells = ReadRow(c.cell);
    ASSERT_EQ(cells.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<double>(cells[0].value));
    EXPECT_EQ(std::get<double>(cells[0].value), c.value);
    EXPECT_EQ(std::signbit(std::get<double>(cells[0].value)), std::signbit(c.value));
    EXPECT_EQ(cells[0].is_date, c.is_date);
  }
  // The comma is the locale's, never the file's.
  for (const char *cell :
       {"<c r=\"A1\"><v>1,5</v></c>", "<c r=\"A1\"><v>1.5.0</v></c>", "<c r=\"A1\"><v>.</v></c>"}) {
    SCOPED_TRACE(cell);
    EXPECT_THROW(ReadRow(cell), FileFormatError);
  }
}

TEST(WorksheetReader, ValueGivenInPiecesIsJoined) {
  const std::vector<Cell> cells = ReadRow("<c r=\"A1\"><v>1<![CDATA[.]]>5</v></c>"
                                          "<c r=\"B1\"><v>&#50;.25</v></c>"
                                          "<c r=\"C1\"><v>7</v></c>"
                                          "<c r=\"D1\" t=\"str\"><v>a&amp;<![CDATA[<b>]]></v></c>"
                                          "<c r=\"E1\" t=\"s\"><v><![CDATA[0]]></v></c>"
                                          "<c r=\"F1\"><v>3</v><v>4</v></c>");
  ASSERT_EQ(cells.size(), 6u);
  EXPECT_EQ(cells[0].value, CellValue(1.5));
  EXPECT_EQ(cells[1].value, CellValue(2.25));
  EXPECT_EQ(cells[2].value, CellValue(7.0)) << "nothing of the cells before it";
  EXPECT_EQ(cells[3].value, CellValue(std::string("a&<b>")));
  EXPECT_EQ(cells[4].value, CellValue(std::string("共享")));
  EXPECT_EQ(cells[5].value, CellValue(3.0)) << "the first <v> counts";
}

TEST(WorksheetReader, ElementsMayHavePrefixesAndCellsDeclareNamespaces) {
  const std::string xml =
      "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<x:sheetData><x:row r=\"2\">"
      "<x:c xmlns:r=\"urn:example\" r=\"B2\" xmlns:t=\"urn:t\" t=\"b\"><x:v>1</x:v ></x:c>"
      "<x:c><x:v>2.5</x:v></x:c>"
      "</x:row></x:sheetData></x:worksheet >";
  const std::vector<CellText> shared;
  const CellStyles styles;
  const std::vector<Cell> cells =
      ReadWorksheetCells(xml, WorksheetSource{shared, styles, DateSystem::Date1900, kPath, kPart})
          .cells;
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0].row, 1u);
  EXPECT_EQ(cells[0].column, 1u);
  EXPECT_EQ(cells[0].value, CellValue(true));
  EXPECT_EQ(cells[1].row, 1u);
  EXPECT_EQ(cells[1].column, 2u) << "a cell without r follows the one before it";
  EXPECT_EQ(cells[1].value, CellValue(2.5));
}

TEST(WorksheetReader, DimensionIsOnlyAHint) {
  const std::vector<CellText> shared;
  const CellStyles styles;
  // The whole sheet, less than the cells, reversed, whole columns, not an area at all.
  for (const char *ref : {"A1:XFD1048576", "A1", "B3:A1", "A:B", "junk", ""}) {
    SCOPED_TRACE(ref);
    const std::string xml = "<worksheet><dimension ref=\"" + std::string(ref) +
                            "\"/><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c>"
                            "<c r=\"B1\"><v>2</v></c></row><row r=\"3\"><c r=\"A3\"><v>3</v>"
                            "</c></row></sheetData></worksheet>";
    const std::vector<Cell> cells =
        ReadWorksheetCells(xml, WorksheetSource{shared, styles, DateSystem::Date1900, kPath, kPart})
            .cells;
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[2].row, 2u);
    EXPECT_EQ(cells[2].value, CellValue(3.0));
    EXPECT_LE(cells.capacity(), 3u + 3u / 8) << "room kept for cells the part cannot hold";
  }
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
  const WorksheetCells read = ReadRowCells(c.xml);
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
        FormulaCase{"openpyxl", "<c r=\"B1\"><f>A2*2</f><v></v></c>", true},
        FormulaCase{"empty_element", "<c r=\"B1\"><f>A2*2</f><v/></c>", true},
        FormulaCase{"no_value", "<c r=\"B1\"><f>A2*2</f></c>", true},
        FormulaCase{"shared_formula", "<c r=\"B1\"><f t=\"shared\" si=\"0\"/><v></v></c>", true},
        FormulaCase{"logical", "<c r=\"B1\" t=\"b\"><f>TRUE()</f><v></v></c>", true},
        FormulaCase{"error", "<c r=\"B1\" t=\"e\"><f>NA()</f><v></v></c>", true},
        FormulaCase{"shared_string", "<c r=\"B1\" t=\"s\"><f>A2</f><v></v></c>", true},
        FormulaCase{"stored_number", "<c r=\"B1\"><f>A2*2</f><v>4</v></c>", false, 4.0},
        FormulaCase{"stored_error", "<c r=\"B1\" t=\"e\"><f>NA()</f><v>#N/A</v></c>", false,
                    CellError::NA},
        // An empty text is a result like any other.
        FormulaCase{"empty_text_result", "<c r=\"B1\" t=\"str\"><f>\"\"</f><v></v></c>", false,
                    CellText("")}),
    [](const auto &info) { return std::string(info.param.label); });

// Which formula cells are kept for computing, with which text: all of a workbook that asks for a
// recalculation on load, else those without a result; a shared formula's cells (as Excel writes
// them: the text on the first, <f t="shared" si="0"/> on the others) point at its first cell's
// text and say how far from it they lie.
TEST(FormulaReading, KeepsTheTextsOfTheFormulasToCompute) {
  const std::string row = "<c r=\"A1\"><f>1+1</f><v>2</v></c>"
                          "<c r=\"B1\" s=\"1\"><f>DATE(2000,1,1)</f></c>"
                          "<c r=\"C1\"><f t=\"shared\" ref=\"C1:E1\" si=\"0\">A1*2</f><v>0</v></c>"
                          "<c r=\"D1\"><f t=\"shared\" si=\"0\"/><v>0</v></c>"
                          "<c r=\"E1\"><f t=\"shared\" si=\"0\"/></c>"
                          "<c r=\"F1\"><f t=\"shared\" si=\"7\"/></c>"
                          "<c r=\"G1\"><f t=\"array\" ref=\"G1:G2\">A1:A2*2</f></c>"
                          "<c r=\"H1\"><f t=\"array\" ref=\"H1\">SUM(A1:B1)</f></c>";
  for (bool recalculate : {false, true}) {
    SCOPED_TRACE(recalculate ? "fullCalcOnLoad" : "results trusted");
    const WorksheetCells read = ReadRowCells(row, recalculate);
    std::vector<std::string> kept;
    for (const StaleFormula &f : read.stale_formulas) {
      std::string text = f.text == StaleFormula::kNoText ? "-" : read.formula_texts.at(f.text);
      kept.push_back(ColumnLetters(f.column) + std::to_string(f.row + 1) + ":" + text + "@" +
                     std::to_string(f.row_shift) + "," + std::to_string(f.column_shift) +
                     (f.is_date ? " date" : ""));
    }
    const std::vector<std::string> without_results = {"B1:DATE(2000,1,1)@0,0 date", "E1:A1*2@0,2",
                                                      "F1:-@0,0", "G1:-@0,0", "H1:SUM(A1:B1)@0,0"};
    const std::vector<std::string> all = {"A1:1+1@0,0",  "B1:DATE(2000,1,1)@0,0 date",
                                          "C1:A1*2@0,0", "D1:A1*2@0,1",
                                          "E1:A1*2@0,2", "F1:-@0,0",
                                          "G1:-@0,0",    "H1:SUM(A1:B1)@0,0"};
    EXPECT_EQ(kept, recalculate ? all : without_results);
  }
}

TEST(FormulaReading, AnEmptyNumberWithoutAFormulaIsStillRefused) {
  try {
    ReadRowCells("<c r=\"B1\"><v></v></c>");
    FAIL() << "accepted";
  } catch (const FileFormatError &e) {
    EXPECT_NE(std::string(e.what()).find("无效的数字"), std::string::npos) << e.what();
  }
}

TEST(FormulaReading, OpenpyxlWorkbookKeepsItsNumbersAndCountsPerWorksheet) {
  // As read: the formulas without results are counted and hold nothing.
  const Document read = ReadXlsxFile(core_testing::Fixture("cli/openpyxl_formulas.xlsx"));
  const Worksheet &ex1 = *read.WorksheetAt(0)->worksheet();
  EXPECT_EQ(ex1.formulas_without_result, 2u);
  EXPECT_EQ(read.WorksheetAt(1)->worksheet()->formulas_without_result, 0u);
  EXPECT_EQ(ex1.Find(2, 1)->value, CellValue(2.0));
  EXPECT_EQ(ex1.Find(3, 1), nullptr);
  EXPECT_EQ(ex1.Find(5, 1), nullptr);
  ASSERT_EQ(ex1.stale_formulas.size(), 2u);
  EXPECT_EQ(ex1.formula_texts.at(ex1.stale_formulas[0].text), "B2+B3");
  EXPECT_EQ(ex1.formula_texts.at(ex1.stale_formulas[1].text), "MAX(B2:B5)*2");
  // As opened: B4 and B6 are the formulas, computed: 2 + 1 and MAX(1, 2, 3, 4) * 2.
  const Document doc = OpenWorkbookFile(core_testing::Fixture("cli/openpyxl_formulas.xlsx"));
  const Worksheet &opened = *doc.WorksheetAt(0)->worksheet();
  EXPECT_EQ(opened.formulas_without_result, 0u);
  ASSERT_NE(opened.Find(3, 1), nullptr);
  EXPECT_EQ(opened.Find(3, 1)->value, CellValue(3.0));
  ASSERT_NE(opened.Find(5, 1), nullptr);
  EXPECT_EQ(opened.Find(5, 1)->value, CellValue(8.0));
  EXPECT_TRUE(opened.formula_problems.empty());
}

} // namespace
} // namespace trevallo::workbook
