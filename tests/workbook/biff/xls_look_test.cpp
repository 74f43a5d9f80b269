// What a legacy workbook shows beyond its values, read from .xls files that Gnumeric, LibreOffice
// and Spreadsheet::WriteExcel wrote from the same design (tests/fixtures/xls/look): the facts
// expected are those the scripts there wrote.
#include <gtest/gtest.h>

#include <algorithm>

#include "workbook/biff/xls_reader.h"
#include "workbook/model/errors.h"
#include "xls_test_files.h"

namespace trevallo::workbook {
namespace {

using namespace xls_testing;

struct LookCase {
  const char *file;
  // Names the test, and is compared in NamedStylesAndTheLooksBasedOnThem to pick out the
  // LibreOffice file.
  const char *name;
  bool all_formulas;    // the eight of column D too (WriteExcel's has three of them)
  bool pane;            // LibreOffice keeps no frozen pane of the .xlsx it converts
  const char *not_read; // a word the list of what is not read must hold, "" for nothing
};

class XlsLookTest : public ::testing::TestWithParam<LookCase> {
protected:
  void SetUp() override {
    book_ = ReadXlsBytes(ReadXlsFixture(std::string("look/") + GetParam().file), GetParam().file);
    // A failed ASSERT in SetUp makes GoogleTest skip the test body, so the tests can take
    // sheets[0] as P1 without a check of their own.
    ASSERT_GE(book_.sheets.size(), 2u);
    ASSERT_EQ(book_.sheets[0].name, "P1");
  }
  const LegacySheet &P1() const { return book_.sheets[0]; }
  // Goes from the cell's place in cells to the same place in xfs, whose value is the index into
  // book_.looks. Row and column count from 0. The reference points into book_ and lasts as long as
  // the fixture.
  const CellLook &LookAt(std::uint32_t row, std::uint32_t column) const {
    const LegacySheet &sheet = P1();
    for (std::size_t i = 0; i < sheet.cells.size(); ++i) {
      if (sheet.cells[i].row == row && sheet.cells[i].column == column) {
        // ASSERT_ macros need a function that returns void, so this only records a bad index; at()
        // then throws.
        EXPECT_LT(sheet.xfs[i], book_.looks.size());
        return book_.looks.at(sheet.xfs[i]);
      }
    }
    ADD_FAILURE() << "no cell at " << row << "," << column;
    // Static, because the caller gets a reference that must outlive this call.
    static const CellLook none;
    return none;
  }
  // Gives "" where the cell has no formula, so a missing one fails the comparison in the test.
  std::string FormulaAt(std::uint32_t row, std::uint16_t column) const {
    for (const CellFormula &f : P1().look.formulas) {
      if (f.row == row && f.column == column) return f.text;
    }
    return "";
  }
  LegacyWorkbook book_;
};

TEST_P(XlsLookTest, FormulasAreTurnedSharedOnesForEachCell) {
  // Rows 2 to 9 of column C: the start $B$2 stays and the end moves with the row, so row 1 (C2)
  // gives SUM($B$2:B2) and row 8 (C9) gives SUM($B$2:B9).
  for (std::uint32_t row = 1; row <= 8; ++row) {
    EXPECT_EQ(FormulaAt(row, 2), "SUM($B$2:B" + std::to_string(row + 1) + ")") << row;
  }
  EXPECT_EQ(FormulaAt(1, 3), "IF(B2>11,\"high\",\"low\")");
  EXPECT_EQ(FormulaAt(2, 3), "ROUND(AVERAGE(B2:B9),2)");
  EXPECT_EQ(FormulaAt(4, 3), "'Other'!A1*2+'Other'!B1/4");
  if (GetParam().all_formulas) {
    EXPECT_EQ(FormulaAt(5, 3), "COUNT(B2:B9)&\" values\"");
    EXPECT_EQ(FormulaAt(7, 3), "AND(B2>1,NOT(B3<1))");
    EXPECT_EQ(FormulaAt(8, 3), "SUM('Other'!A1:B1)");
  }
  EXPECT_TRUE(std::is_sorted(P1().look.formulas.begin(), P1().look.formulas.end(),
                             [](const CellFormula &a, const CellFormula &b) {
                               return a.row != b.row ? a.row < b.row : a.column < b.column;
                             }));
}

TEST_P(XlsLookTest, HeaderKeepsFontFillBordersAndAlignment) {
  const CellLook &head = LookAt(0, 0);
  EXPECT_TRUE(head.font.bold);
  EXPECT_TRUE(head.font.italic);
  EXPECT_EQ(head.font.points, 12);
  EXPECT_EQ(head.font.color, "FF0000");
  EXPECT_EQ(head.fill.pattern, "solid");
  EXPECT_EQ(head.fill.foreground, "FFFF00");
  EXPECT_EQ(head.border.left.style, "thin");
  EXPECT_EQ(head.border.left.color, "0000FF");
  EXPECT_EQ(head.border.bottom.style, "medium");
  EXPECT_EQ(head.alignment.horizontal, "center");
  EXPECT_EQ(head.alignment.vertical, "center");
  EXPECT_TRUE(head.alignment.wrap);
  // An empty cell is kept for its fill and border.
  const CellLook &empty = LookAt(0, 7);
  EXPECT_EQ(empty.fill.foreground, "00FF00");
  EXPECT_EQ(empty.border.top.style, "thin");
  // B3 is an ordinary reading, which must not pick up the header's look.
  const CellLook &reading = LookAt(2, 1);
  EXPECT_FALSE(reading.font.bold);
  EXPECT_NE(reading.fill.foreground, "FFFF00");
  // A2's code has only to hold a y, so the writers may differ in how they spell the date.
  EXPECT_EQ(LookAt(1, 0).number_format.find('y') != std::string::npos, true);
}

TEST_P(XlsLookTest, ColumnsRowsMergesAndPane) {
  const SheetLook &look = P1().look;
  // One ColumnLook covers a run of columns, first and last included; nullptr means that no run
  // holds this one, so the ASSERT_TRUE below must come before the pointers are used.
  auto column = [&](std::uint16_t c) -> const ColumnLook * {
    for (const ColumnLook &col : look.columns) {
      if (col.first <= c && c <= col.last) return &col;
    }
    return nullptr;
  };
  ASSERT_TRUE(column(0) && column(3) && column(4));
  // Widths may be off by 0.75, so 13.25 to 14.75 passes for 14; row heights are compared exactly.
  EXPECT_NEAR(column(0)->width, 14, 0.75);
  EXPECT_NEAR(column(3)->width, 20, 0.75);
  EXPECT_TRUE(column(4)->hidden);
  EXPECT_FALSE(column(0)->hidden);
  // Gives end() for a row without an entry, so an ASSERT_NE comes before the result is
  // dereferenced.
  const auto row = [&](std::uint32_t r) {
    return std::find_if(look.rows.begin(), look.rows.end(),
                        [&](const RowLook &x) { return x.row == r; });
  };
  ASSERT_NE(row(0), look.rows.end());
  EXPECT_EQ(row(0)->points, 30);
  ASSERT_NE(row(8), look.rows.end());
  EXPECT_TRUE(row(8)->hidden);
  ASSERT_EQ(look.merged.size(), 1u);
  // Both ends are included and count from 0: rows 0 to 1 and columns 5 to 6 are F1:G2.
  EXPECT_EQ(look.merged[0].first_row, 0u);
  EXPECT_EQ(look.merged[0].last_row, 1u);
  EXPECT_EQ(look.merged[0].first_column, 5u);
  EXPECT_EQ(look.merged[0].last_column, 6u);
  if (GetParam().pane) {
    ASSERT_TRUE(look.pane);
    EXPECT_EQ(look.pane->rows, 1u);
    EXPECT_EQ(look.pane->columns, 1u);
  } else {
    EXPECT_FALSE(look.pane);
  }
}

TEST_P(XlsLookTest, CommentNamesAndWhatIsNotRead) {
  ASSERT_EQ(P1().look.comments.size(), 1u);
  const CellComment &comment = P1().look.comments[0];
  EXPECT_EQ(comment.row, 1u);
  EXPECT_EQ(comment.column, 1u);
  // Only a part of the text is looked for, so more may stand around it, such as an author.
  EXPECT_NE(comment.text.find("first reading"), std::string::npos) << comment.text;
  const auto named = [&](const std::string &name) {
    return std::find_if(book_.names.begin(), book_.names.end(),
                        [&](const DefinedName &n) { return n.name == name; });
  };
  ASSERT_NE(named("Readings"), book_.names.end());
  EXPECT_EQ(named("Readings")->formula, "'P1'!$B$2:$B$9");
  EXPECT_FALSE(named("Readings")->sheet);
  ASSERT_NE(named("_xlnm.Print_Area"), book_.names.end());
  EXPECT_EQ(named("_xlnm.Print_Area")->formula, "'P1'!$A$1:$D$9");
  // The print area belongs to one sheet: an optional holding 0 is the first sheet, while Readings
  // above has no value and so belongs to none.
  EXPECT_EQ(named("_xlnm.Print_Area")->sheet, std::optional<std::size_t>(0));
  // Joined into one text, so that one search covers all the lines and a failure prints them all.
  // Where nothing may be listed, even a blank entry fails, as it adds a line break.
  std::string told;
  for (const std::string &line : book_.not_read)
    told += line + "\n";
  if (*GetParam().not_read) {
    EXPECT_NE(told.find(GetParam().not_read), std::string::npos) << told;
  } else {
    EXPECT_EQ(told, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Writers, XlsLookTest,
    ::testing::Values(LookCase{"gnumeric_look.xls", "Gnumeric", true, true, ""},
                      LookCase{"lo_look.xls", "LibreOffice", true, false, "1 个图表"},
                      LookCase{"writeexcel_look.xls", "WriteExcel", false, true, "1 个图片"}),
    [](const auto &info) { return std::string(info.param.name); });

// Named cell styles: Excel's built-in ones by number; one of the user's (LibreOffice keeps it),
// which the readings' looks are based on.
TEST_P(XlsLookTest, NamedStylesAndTheLooksBasedOnThem) {
  const auto named = [&](const std::string &name) {
    return std::find_if(book_.styles.begin(), book_.styles.end(),
                        [&](const NamedCellStyle &s) { return s.name == name; });
  };
  ASSERT_NE(named("Percent"), book_.styles.end());
  EXPECT_EQ(named("Percent")->builtin, 5);
  EXPECT_EQ(named("Normal"), book_.styles.end()); // the format's own first style
  if (std::string(GetParam().name) == "LibreOffice") {
    const auto reading = named("Reading");
    ASSERT_NE(reading, book_.styles.end());
    EXPECT_EQ(reading->builtin, -1);
    EXPECT_EQ(reading->look.font.color, "008000");
    // A look's style is the index in styles plus one, which leaves 0 for a look based on none of
    // them: styles[0] would be 1.
    EXPECT_EQ(LookAt(2, 1).style, static_cast<std::uint32_t>(reading - book_.styles.begin()) + 1);
  }
  EXPECT_EQ(LookAt(0, 0).style, 0u);
}

// A formula with a token that is not turned keeps its stored result, and the list of what is not
// read names its sheet and cell.
TEST(XlsLookFormulaTest, AnUnturnedFormulaKeepsItsValueAndIsNamed) {
  std::string stream = ReadXlsFixture("look/gnumeric_look.Workbook.bin");
  const RecordAt formula = FindRecord(stream, 0x0006); // C2's, =SUM($B$2:B2)
  // Makes sure the record found is C2's before it is changed: a FORMULA record starts with row and
  // column, 16 bits each.
  ASSERT_EQ(GetU16(stream, formula.DataOffset()), 1);
  ASSERT_EQ(GetU16(stream, formula.DataOffset() + 2), 2);
  // The tokens start at byte 22, after 6 bytes of row, column and XF, 8 of result, 2 of flags, 4
  // more and 2 of token length.
  PutU8(stream, formula.DataOffset() + 22, 0x02); // a data table's token, which is not turned
  const LegacyWorkbook book = ReadXlsBytes(WrapInCompoundFile(stream).bytes, "look.xls");
  const LegacySheet &p1 = book.sheets[0];
  for (const CellFormula &f : p1.look.formulas)
    EXPECT_FALSE(f.row == 1 && f.column == 2) << f.text;
  // 8 formulas in column C and 8 in column D, less the one that was changed.
  EXPECT_EQ(p1.look.formulas.size(), 15u);
  const auto cell = std::find_if(p1.cells.begin(), p1.cells.end(),
                                 [](const Cell &c) { return c.row == 1 && c.column == 2; });
  ASSERT_NE(cell, p1.cells.end());
  EXPECT_EQ(std::get<double>(cell->value), 10.5);
  ASSERT_EQ(book.not_read.size(), 1u);
  EXPECT_NE(book.not_read[0].find("“P1”"), std::string::npos) << book.not_read[0];
  EXPECT_NE(book.not_read[0].find("C2"), std::string::npos) << book.not_read[0];
}

// Counts and lengths of the look records are bounded by the records that hold them: each edit
// of a real workbook's stream gives FileFormatError, never a read past a record.
struct BoundCase {
  const char *name;
  std::uint16_t type;
  std::size_t at; // in the record's data
  std::uint16_t value;
};

class XlsLookBoundsTest : public ::testing::TestWithParam<BoundCase> {};

TEST_P(XlsLookBoundsTest, IsRefused) {
  std::string stream = ReadXlsFixture("look/gnumeric_look.Workbook.bin");
  // The unchanged stream has to read without error, so that a later error comes from the edit
  // alone.
  ASSERT_NO_THROW(ReadXlsBytes(WrapInCompoundFile(stream).bytes, "look.xls"));
  const RecordAt record = FindRecord(stream, GetParam().type);
  PutU16(stream, record.DataOffset() + GetParam().at, GetParam().value);
  // A try block instead of EXPECT_THROW, so that the path in the error can be checked too; an
  // exception of another type leaves the body and fails the test.
  try {
    ReadXlsBytes(WrapInCompoundFile(stream).bytes, "look.xls");
    FAIL() << "read";
  } catch (const FileFormatError &e) {
    EXPECT_EQ(e.path(), "look.xls");
  }
}

// The third number is where the count or length field stands in the data, the fourth asks for more
// than is there: 0x4000 merged ranges of 8 bytes would need 131072 bytes, while the data of a
// BIFF8 record holds at most 8224.
INSTANTIATE_TEST_SUITE_P(Records, XlsLookBoundsTest,
                         ::testing::Values(BoundCase{"MergedCellsCount", 0x00E5, 0, 0x4000},
                                           BoundCase{"ExternSheetCount", 0x0017, 0, 0xFFFF},
                                           BoundCase{"FormulaLength", 0x0006, 20, 0xFFFF},
                                           BoundCase{"NameLength", 0x0018, 4, 0xFFFF},
                                           BoundCase{"TextObjectLength", 0x01B6, 10, 0x7FFF}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace trevallo::workbook
