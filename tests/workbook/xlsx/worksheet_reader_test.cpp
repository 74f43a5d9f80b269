// The worksheet reader on parts written here: numbers and dates read the same whatever the
// process's locale, a value given in several pieces, prefixes and namespace declarations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <variant>

#include "tests/workbook/support/workbook_test_support.h"
#include "workbook/model/errors.h"
#include "workbook/xlsx/worksheet_reader.h"

namespace trevallo::workbook {
namespace {

const std::string kPath = "data.xlsx";
const std::string kPart = "xl/worksheets/sheet1.xml";

// The cells of a worksheet part whose one row holds `cells`; style 1 is a date format.
std::vector<Cell> ReadRow(const std::string &cells) {
  const std::string xml =
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<sheetData><row r=\"1\">" +
      cells + "</row></sheetData></worksheet>";
  const std::vector<CellText> shared = {CellText("共享")};
  CellStyles styles;
  styles.date_styles = {false, true};
  return ReadWorksheetCells(xml,
                            WorksheetSource{shared, styles, DateSystem::Date1900, kPath, kPart});
}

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
      ReadWorksheetCells(xml, WorksheetSource{shared, styles, DateSystem::Date1900, kPath, kPart});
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
    const std::vector<Cell> cells = ReadWorksheetCells(
        xml, WorksheetSource{shared, styles, DateSystem::Date1900, kPath, kPart});
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[2].row, 2u);
    EXPECT_EQ(cells[2].value, CellValue(3.0));
    EXPECT_LE(cells.capacity(), 3u + 3u / 8) << "room kept for cells the part cannot hold";
  }
}

} // namespace
} // namespace trevallo::workbook
