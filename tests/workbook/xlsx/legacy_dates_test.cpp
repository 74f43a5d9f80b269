// Dates read from a legacy (.xls) workbook stay dates in the .xlsx it is saved as: a date cell
// is written with a date format whether its look carries a format code, carries none, or the
// cell has no look of its own; and dates of real .xls files, their formats built-in or their own,
// read back as the same dates.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "tests/workbook/support/workbook_test_support.h"
#include "workbook/open/open_workbook.h"
#include "workbook/xlsx/styles_reader.h"
#include "workbook/xlsx/worksheet_writer.h"
#include "workbook/xlsx/xlsx_writer.h"

namespace trevallo::workbook {
namespace {

using core_testing::Fixture;
using core_testing::ScratchFolder;

struct WrittenDateCase {
  const char *name;
  bool has_look;    // the cell's look is one of the workbook's
  const char *code; // its number format code, in its look or its own
  bool is_date;     // as read
  bool written_as_date;
  friend void PrintTo(const WrittenDateCase &c, std::ostream *out) { *out << c.name; }
};

class WrittenDateTest : public ::testing::TestWithParam<WrittenDateCase> {};

TEST_P(WrittenDateTest, ShowsAsADateInTheSavedWorksheet) {
  const WrittenDateCase &c = GetParam();
  Worksheet sheet;
  sheet.cells.push_back(Cell(0, 0, 36526.0, c.is_date));
  sheet.number_formats.push_back(c.code);
  std::vector<CellLook> looks(1);
  if (c.has_look) {
    looks[0].number_format = c.code;
    sheet.looks.push_back(0);
  }
  SharedStringTable strings;
  NumberFormatStyles styles;
  const std::string xml = WorksheetXml(sheet, looks, strings, styles);

  pugi::xml_document part;
  ASSERT_TRUE(part.load_string(xml.c_str()));
  const pugi::xml_node cell = part.select_node("//c[@r='A1']").node();
  ASSERT_TRUE(cell) << xml;
  EXPECT_STREQ(cell.child_value("v"), "36526") << "the serial itself is kept";
  std::string styles_xml = styles.ToXml();
  const CellStyles read = ParseCellStyles(styles_xml, "结果.xlsx", "xl/styles.xml");
  EXPECT_EQ(read.IsDate(cell.attribute("s").as_uint()), c.written_as_date) << styles_xml;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrittenDateTest,
    ::testing::Values(WrittenDateCase{"LookWithItsDateCode", true, "yyyy/m/d", true, true},
                      WrittenDateCase{"LookWithoutACode", true, "", true, true},
                      WrittenDateCase{"NoLookButACode", false, "yyyy\"年\"m\"月\"d\"日\"", true,
                                      true},
                      WrittenDateCase{"NoLookAndNoCode", false, "", true, true},
                      // Numbers stay numbers: General has no date in it.
                      WrittenDateCase{"NumberWithALook", true, "", false, false},
                      WrittenDateCase{"NumberWithoutALook", false, "", false, false}),
    [](const auto &info) { return std::string(info.param.name); });

struct SavedDatesCase {
  const char *file; // under tests/fixtures
  const char *sheet;
  std::uint32_t row, column; // a date cell that must stay one
  friend void PrintTo(const SavedDatesCase &c, std::ostream *out) { *out << c.file; }
};

class SavedDatesTest : public ::testing::TestWithParam<SavedDatesCase> {};

// Every cell with a value reads back with it, and as a date exactly when it was one.
TEST_P(SavedDatesTest, ReadBackAsTheSameDates) {
  const SavedDatesCase &c = GetParam();
  const Document legacy = OpenWorkbookFile(Fixture(c.file));
  ScratchFolder folder;
  const std::string out = folder.Path("结果.xlsx");
  WriteXlsxFile(legacy, out);
  const Document saved = OpenWorkbookFile(out);
  const auto entry = saved.SheetNamed(c.sheet);
  ASSERT_TRUE(entry && entry->worksheet()) << c.sheet;
  const Worksheet *named = entry->worksheet();
  const Cell *date = named->Find(c.row, c.column);
  ASSERT_NE(date, nullptr);
  EXPECT_TRUE(date->is_date) << "the date stays one";
  for (const auto &sheet : legacy.sheets) {
    const Worksheet *before = sheet->worksheet();
    if (!before) continue;
    SCOPED_TRACE(sheet->name);
    const auto saved_sheet = saved.SheetNamed(sheet->name);
    ASSERT_TRUE(saved_sheet && saved_sheet->worksheet());
    const Worksheet *after = saved_sheet->worksheet();
    // A blank cell keeps only its look: the saved file reads it as no cell.
    for (const Cell &b : before->cells) {
      if (std::holds_alternative<std::monostate>(b.value)) continue;
      SCOPED_TRACE(::testing::Message() << "row " << b.row + 1 << " column " << b.column + 1);
      const Cell *a = after->Find(b.row, b.column);
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(a->value, b.value);
      EXPECT_EQ(a->is_date, b.is_date);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SavedDatesTest,
                         ::testing::Values(
                             // WriteExcel: formats of their own, and the built-in short date (id
                             // 14, no FORMAT record) in row 13, column F.
                             SavedDatesCase{"xls/cells.xls", "EX1", 12, 5},
                             // Gnumeric: its own FORMAT record on a built-in date id (50).
                             SavedDatesCase{"xls/look/gnumeric_look.xls", "P1", 1, 0},
                             SavedDatesCase{"xls/lo_date1904.xls", "D1904", 1, 0}),
                         [](const auto &info) {
                           std::string name = info.param.file;
                           for (char &ch : name)
                             if (ch == '/' || ch == '.') ch = '_';
                           return name;
                         });

} // namespace
} // namespace trevallo::workbook
