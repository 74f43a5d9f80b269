/*
 * Reads whole .xls fixtures and checks their sheets, cell values, formats and date flags against
 * what the fixture scripts wrote, and checks that bad input ends in a FileFormatError with the
 * path. Tests that need records the fixtures lack take the raw workbook stream, insert or
 * overwrite bytes at offsets found through ListRecords or FindRecord, wrap it with
 * WrapInCompoundFile and read it with ReadXlsBytes. Rows and columns passed to the lookups at the
 * top count from 0.
 */
#include "workbook/biff/xls_reader.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/case_names.h"
#include "workbook/model/errors.h"
#include "xls_test_files.h"

namespace trevallo::workbook {
namespace {

using namespace xls_testing;

// Reads through the file itself, unlike the tests that pass bytes; name is relative to the xls
// fixture folder, and TREVALLO_FIXTURES has to come from the build.
LegacyWorkbook ReadFixture(const std::string &name) {
  return ReadXlsFile(std::string(TREVALLO_FIXTURES) + "/xls/" + name);
}

// Throws when there is no such sheet, so the test fails with the name. The reference points into
// book, so book has to be a variable that lives on, not a temporary.
const LegacySheet &SheetNamed(const LegacyWorkbook &book, const std::string &name) {
  for (const LegacySheet &sheet : book.sheets) {
    if (sheet.name == name) return sheet;
  }
  throw std::runtime_error("no sheet " + name);
}

// The index of the cell at a position (from 0), or -1.
int CellIndex(const LegacySheet &sheet, std::uint32_t row, std::uint32_t column) {
  // The index serves cells and number_formats alike, as the two lists run in parallel; that is why
  // tests that check a code use this and not CellAt.
  for (std::size_t i = 0; i < sheet.cells.size(); ++i) {
    if (sheet.cells[i].row == row && sheet.cells[i].column == column) return static_cast<int>(i);
  }
  return -1;
}

const Cell &CellAt(const LegacySheet &sheet, std::uint32_t row, std::uint32_t column) {
  const int i = CellIndex(sheet, row, column);
  if (i < 0) {
    throw std::runtime_error("no cell at " + std::to_string(row) + "," + std::to_string(column));
  }
  return sheet.cells[i];
}

// Text for failure messages only. std::visit needs an overload for each type a CellValue can hold,
// so a new type there needs one here. std::to_string keeps six decimals, so numbers that differ by
// less can look alike.
std::string Describe(const CellValue &value) {
  struct {
    std::string operator()(std::monostate) const { return "empty"; }
    std::string operator()(double d) const { return "number " + std::to_string(d); }
    std::string operator()(const CellText &s) const { return "text '" + s.str() + "'"; }
    std::string operator()(bool b) const { return b ? "TRUE" : "FALSE"; }
    std::string operator()(CellError e) const { return CellErrorText(e); }
  } visitor;
  return std::visit(visitor, value);
}

TEST(XlsReaderTest, ListsEverySheetWithItsKindAndVisibility) {
  const LegacyWorkbook book = ReadFixture("cells.xls");
  struct Expected {
    const char *name;
    LegacySheetKind kind;
    LegacySheetVisibility visibility;
  };
  // In the order of the file's sheet list, since the loop compares by index; the chart sheet
  // stands between worksheets.
  const std::vector<Expected> expected{
      {"EX1", LegacySheetKind::Worksheet, LegacySheetVisibility::Visible},
      {"测点一", LegacySheetKind::Worksheet, LegacySheetVisibility::Visible},
      {"Empty", LegacySheetKind::Worksheet, LegacySheetVisibility::Visible},
      {"Hidden", LegacySheetKind::Worksheet, LegacySheetVisibility::Hidden},
      {"图表1", LegacySheetKind::Chart, LegacySheetVisibility::Visible},
      {"EX2", LegacySheetKind::Worksheet, LegacySheetVisibility::Visible},
  };
  ASSERT_EQ(book.sheets.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(book.sheets[i].name, expected[i].name) << "sheet " << i;
    EXPECT_EQ(book.sheets[i].kind, expected[i].kind) << expected[i].name;
    EXPECT_EQ(book.sheets[i].visibility, expected[i].visibility) << expected[i].name;
    EXPECT_EQ(book.sheets[i].cells.size(), book.sheets[i].number_formats.size());
  }
  EXPECT_TRUE(SheetNamed(book, "Empty").cells.empty());
  EXPECT_TRUE(SheetNamed(book, "图表1").cells.empty());
  // The worksheet after the chart sheet is read from its own position.
  ASSERT_EQ(SheetNamed(book, "EX2").cells.size(), 1u);
  EXPECT_EQ(CellAt(SheetNamed(book, "EX2"), 0, 0).value, CellValue(1.0));
  EXPECT_FALSE(book.date1904);
}

TEST(XlsReaderTest, ReadsDatesInColumnAAndValuesInColumnB) {
  const LegacyWorkbook book = ReadFixture("cells.xls");
  const LegacySheet &ex1 = SheetNamed(book, "EX1");
  EXPECT_EQ(CellAt(ex1, 0, 0).value, CellValue(std::string("日期")));
  EXPECT_EQ(CellAt(ex1, 0, 1).value, CellValue(std::string("测值")));
  // Rows 2 to 11. Each row adds 31 days to serial 36526, so i = 9 gives 36805, and the values rise
  // by 0.25 up to 102.75. All are exact as doubles, so they can be compared for equality.
  for (std::uint32_t i = 0; i < 10; ++i) {
    const int a = CellIndex(ex1, i + 1, 0);
    const int b = CellIndex(ex1, i + 1, 1);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(ex1.cells[a].value, CellValue(36526.0 + 31 * i)) << "row " << i + 2;
    EXPECT_TRUE(ex1.cells[a].is_date);
    EXPECT_EQ(ex1.number_formats[a], "yyyy-mm-dd");
    EXPECT_EQ(ex1.cells[b].value, CellValue(100.5 + 0.25 * i)) << "row " << i + 2;
    EXPECT_FALSE(ex1.cells[b].is_date);
    // The General format is kept as an empty code.
    EXPECT_EQ(ex1.number_formats[b], "");
  }
  // Texts are never dates, whatever their format.
  EXPECT_FALSE(CellAt(ex1, 0, 0).is_date);
}

struct FormatCase {
  std::uint32_t column;
  const char *code;
  bool is_date;
};

class XlsNumberFormatTest : public ::testing::TestWithParam<FormatCase> {};

// Row 13 of EX1 holds 1.5 under one format per column, written by the fixture script.
TEST_P(XlsNumberFormatTest, TellsDatesByTheFormatOfTheCell) {
  // Static, so the file is read once for all the parameters that run in one process.
  static const LegacyWorkbook book = ReadFixture("cells.xls");
  const LegacySheet &ex1 = SheetNamed(book, "EX1");
  const int i = CellIndex(ex1, 12, GetParam().column);
  ASSERT_GE(i, 0);
  // The value is the same in each column, so only the format can decide is_date.
  EXPECT_EQ(ex1.cells[i].value, CellValue(1.5));
  EXPECT_EQ(ex1.number_formats[i], GetParam().code);
  EXPECT_EQ(ex1.cells[i].is_date, GetParam().is_date) << GetParam().code;
}

// In "Day "0, 0.0_m and \d0 the date letters are literal text or a pad width and make no date. In
// column 3 the bracket is a locale tag, and the letters after it make one.
INSTANTIATE_TEST_SUITE_P(
    WriteExcelFormats, XlsNumberFormatTest,
    ::testing::Values(FormatCase{0, "hh:mm:ss", true}, FormatCase{1, "[Red]0.00", false},
                      FormatCase{2, "\"Day \"0", false},
                      FormatCase{3, "[$-F800]dddd, mmmm dd, yyyy", true},
                      FormatCase{4, "0.00E+00", false}, FormatCase{5, "yyyy/m/d", true},
                      FormatCase{6, "[h]:mm", true}, FormatCase{7, "0.0_m", false},
                      FormatCase{8, "\\d0", false}),
    [](const auto &info) { return trevallo::testing::CaseName(info.param.code); });

struct FormulaCase {
  const char *fixture;
  const char *sheet;
  std::uint32_t row;
  std::uint32_t column;
  CellValue cached;
};

class XlsFormulaTest : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(XlsFormulaTest, KeepsTheCachedResult) {
  const FormulaCase &c = GetParam();
  const LegacyWorkbook book = ReadFixture(c.fixture);
  const Cell &cell = CellAt(SheetNamed(book, c.sheet), c.row, c.column);
  EXPECT_EQ(cell.value, c.cached) << "got " << Describe(cell.value) << ", want "
                                  << Describe(c.cached);
}

// The LibreOffice results follow from the cells that ReadsRkAndMulRkNumbers checks: A2 is 1000 -
// 5000 = -4000, so =A2*2 gives -8000; A12 is 6000, so =A12>0 is TRUE; C1 is 0.5, so =C1<0 is
// FALSE. The result of ="" is a text of no characters, not an empty cell. Texts are wrapped in
// std::string because a bare literal can convert to the variant's bool.
INSTANTIATE_TEST_SUITE_P(
    WriteExcelAndLibreOffice, XlsFormulaTest,
    ::testing::Values(FormulaCase{"cells.xls", "EX1", 14, 0, 201.0},
                      FormulaCase{"cells.xls", "EX1", 14, 1, std::string("ab")},
                      FormulaCase{"cells.xls", "EX1", 14, 2, true},
                      FormulaCase{"cells.xls", "EX1", 14, 3, CellError::Div0},
                      FormulaCase{"cells.xls", "EX1", 14, 4, std::string("xy")},
                      FormulaCase{"cells.xls", "EX1", 14, 5, false},
                      FormulaCase{"cells.xls", "EX1", 14, 6, CellError::NA},
                      // =A2*2, ="测"&"点", =A12>0, =1/0, ="", =NA(), =C1<0
                      FormulaCase{"lo_cells.xls", "RK", 21, 0, -8000.0},
                      FormulaCase{"lo_cells.xls", "RK", 21, 1, std::string("测点")},
                      FormulaCase{"lo_cells.xls", "RK", 21, 2, true},
                      FormulaCase{"lo_cells.xls", "RK", 21, 3, CellError::Div0},
                      FormulaCase{"lo_cells.xls", "RK", 21, 4, std::string()},
                      FormulaCase{"lo_cells.xls", "RK", 21, 5, CellError::NA},
                      FormulaCase{"lo_cells.xls", "RK", 21, 6, false}),
    [](const auto &info) {
      // GoogleTest names may hold only letters, digits and underscores, so the extension is cut
      // off. Row and column are told from 1: cells.xls, EX1, 14, 0 gives
      // cells_EX1_row_15_column_1.
      const std::string fixture = info.param.fixture;
      return fixture.substr(0, fixture.find('.')) + "_" + info.param.sheet + "_row_" +
             std::to_string(info.param.row + 1) + "_column_" +
             std::to_string(info.param.column + 1);
    });

TEST(XlsReaderTest, ReadsChineseSheetNamesAndTexts) {
  const LegacyWorkbook book = ReadFixture("cells.xls");
  const LegacySheet &sheet = SheetNamed(book, "测点一");
  EXPECT_EQ(CellAt(sheet, 0, 0).value, CellValue(std::string("大坝扬压力")));
  EXPECT_EQ(CellAt(sheet, 1, 0).value, CellValue(-7.25));
  // Stored as 8-bit characters: the low bytes of UTF-16, so Latin-1.
  EXPECT_EQ(CellAt(sheet, 1, 1).value, CellValue(std::string("Ünïcødé")));
  const LegacyWorkbook lo = ReadFixture("lo_cells.xls");
  ASSERT_EQ(lo.sheets.size(), 2u);
  EXPECT_EQ(lo.sheets[1].name, "测点二");
  EXPECT_EQ(CellAt(lo.sheets[1], 0, 0).value, CellValue(std::string("大坝扬压力测点")));
  EXPECT_EQ(CellAt(lo.sheets[1], 0, 1).value, CellValue(12.5));
}

// LibreOffice stores these numbers as RK and MULRK records, except the ones only a whole double
// holds; the fixture script filled row i (from 0) of each column as computed here.
TEST(XlsReaderTest, ReadsRkAndMulRkNumbers) {
  // The records are counted first, because the values alone would also come out right from plain
  // NUMBER records, and the test would then no longer cover RK and MULRK.
  const std::string stream = ReadXlsFixture("streams/lo_cells.Workbook.bin");
  ASSERT_GT(CountRecords(stream, 0x027E), 0) << "the fixture has no RK record";
  ASSERT_GT(CountRecords(stream, 0x00BD), 0) << "the fixture has no MULRK record";
  const LegacyWorkbook book = ReadFixture("lo_cells.xls");
  const LegacySheet &sheet = SheetNamed(book, "RK");
  for (std::uint32_t i = 0; i < 20; ++i) {
    // 1000.0 makes this a double: i is unsigned, and in integers row 0 would wrap instead of
    // giving -5000.
    EXPECT_EQ(CellAt(sheet, i, 0).value, CellValue(i * 1000.0 - 5000)) << "A" << i + 1;
    // Compared exactly, so a number stored as hundredths must come out as the double nearest to
    // it: i = 5 is 105 / 100 = 1.05.
    EXPECT_EQ(CellAt(sheet, i, 1).value, CellValue((100.0 + i) / 100)) << "B" << i + 1;
    EXPECT_EQ(CellAt(sheet, i, 2).value, CellValue(0.5 + i)) << "C" << i + 1;
    // An RK value has 30 bits for its number, too few for these multiples of pi and for the 1e10 +
    // i of column F.
    EXPECT_EQ(CellAt(sheet, i, 3).value, CellValue(3.141592653589793 * (i + 1))) << "D" << i + 1;
    const Cell &date = CellAt(sheet, i, 4);
    EXPECT_EQ(date.value, CellValue(36526.0 + i)) << "E" << i + 1;
    EXPECT_TRUE(date.is_date) << "E" << i + 1;
    EXPECT_EQ(CellAt(sheet, i, 5).value, CellValue(1e10 + i)) << "F" << i + 1;
    EXPECT_FALSE(CellAt(sheet, i, 0).is_date);
  }
}

TEST(XlsReaderTest, ReadsThe1904DateSystem) {
  // 2000-01-01 is serial 35064 in the 1904 system (36526 in the 1900 one).
  const LegacyWorkbook perl = ReadFixture("date1904.xls");
  // The serials are given as the file stores them, with date1904 beside them; they are not shifted
  // by the 1462 days between the two systems.
  EXPECT_TRUE(perl.date1904);
  EXPECT_EQ(CellAt(perl.sheets.at(0), 0, 0).value, CellValue(35064.0));
  EXPECT_TRUE(CellAt(perl.sheets.at(0), 0, 0).is_date);
  EXPECT_EQ(CellAt(perl.sheets.at(0), 1, 0).value, CellValue(1.0)); // 1904-01-02
  const LegacyWorkbook lo = ReadFixture("lo_date1904.xls");
  EXPECT_TRUE(lo.date1904);
  for (std::uint32_t row : {0u, 1u}) {
    EXPECT_EQ(CellAt(lo.sheets.at(0), row, 0).value, CellValue(35064.0)) << "row " << row;
    EXPECT_TRUE(CellAt(lo.sheets.at(0), row, 0).is_date) << "row " << row;
  }
}

// 3000 distinct strings and two long ones make the shared-string table run on over CONTINUE
// records, cutting strings of 8- and 16-bit characters.
TEST(XlsReaderTest, ReadsSharedStringsThatRunOverContinueRecords) {
  const std::string stream = ReadXlsFixture("streams/long_strings.Workbook.bin");
  ASSERT_GE(CountRecords(stream, 0x003C), 2) << "the fixture has no CONTINUE records";
  const LegacyWorkbook book = ReadFixture("long_strings.xls");
  const LegacySheet &sheet = SheetNamed(book, "Strings");
  for (std::uint32_t i = 0; i < 3000; ++i) {
    char expected[32];
    // Each third string has Chinese characters, which need 16 bits each, so both widths are mixed
    // in the table: 测点0000号, point-0001, point-0002, 测点0003号.
    if (i % 3 == 0) {
      std::snprintf(expected, sizeof expected, "测点%04u号", i);
    } else {
      std::snprintf(expected, sizeof expected, "point-%04u", i);
    }
    ASSERT_EQ(CellAt(sheet, i, 0).value, CellValue(std::string(expected))) << "row " << i;
  }
  std::string letters;
  for (int i = 0; i < 10000; ++i)
    letters += static_cast<char>('a' + i % 26);
  // 10000 characters of 8 bits exceed the 8224 bytes of data a BIFF8 record may hold, so this
  // string has to be cut.
  EXPECT_EQ(CellAt(sheet, 0, 1).value, CellValue(letters));
  std::u16string chinese;
  for (int i = 0; i < 6000; ++i)
    chinese += static_cast<char16_t>(0x4E00 + i % 500);
  const auto *text = std::get_if<CellText>(&CellAt(sheet, 1, 1).value);
  ASSERT_NE(text, nullptr);
  // Each character lies between U+4E00 and U+4FF3 and takes 3 bytes in UTF-8, hence 18000 bytes.
  // The loop cuts out three bytes at a time and needs this length to hold.
  ASSERT_EQ(text->size(), 6000u * 3);
  for (int i = 0; i < 6000; ++i) {
    const char32_t c = 0x4E00 + i % 500;
    // UTF-8 by hand for the 3-byte range: the top 4 bits, then 6, then 6. U+4E2D at i = 45 gives
    // E4 B8 AD.
    const std::string utf8{static_cast<char>(0xE0 | (c >> 12)),
                           static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                           static_cast<char>(0x80 | (c & 0x3F))};
    ASSERT_EQ(text->str().substr(3 * i, 3), utf8) << "character " << i;
  }
}

TEST(XlsReaderTest, ReadsAWorksheetThatHoldsAnEmbeddedChart) {
  const std::string stream = ReadXlsFixture("streams/embedded_chart.Workbook.bin");
  // Each substream starts with a BOF record (0x0809), so the fourth one shows that the chart is
  // really in the stream.
  ASSERT_EQ(CountRecords(stream, 0x0809), 4) << "globals, two worksheets and the chart";
  const LegacyWorkbook book = ReadFixture("embedded_chart.xls");
  ASSERT_EQ(book.sheets.size(), 2u);
  const LegacySheet &ex1 = book.sheets[0];
  ASSERT_EQ(ex1.cells.size(), 10u);
  for (std::uint32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(CellAt(ex1, i, 0).value, CellValue(i + 1.0));
    EXPECT_EQ(CellAt(ex1, i, 1).value, CellValue(10.0 * (i + 1)));
  }
  ASSERT_EQ(book.sheets[1].cells.size(), 1u);
  EXPECT_EQ(book.sheets[1].cells[0].value, CellValue(std::string("after")));
}

// Records inside a substream nested in a worksheet (an embedded chart's) are not the
// worksheet's cells; the same NUMBER record outside such a substream is one.
TEST(XlsReaderTest, TakesNoCellsFromANestedSubstream) {
  const std::string original = ReadXlsFixture("streams/cells.Workbook.bin");
  // EX2, the last sheet, starts with the last BOF record; insert right after it.
  std::size_t after_bof = 0;
  // Each BOF overwrites the offset of the one before, so after the loop this is the end of the
  // last one.
  for (const RecordAt &r : ListRecords(original)) {
    if (r.type == 0x0809) after_bof = r.DataOffset() + r.length;
  }
  // A NUMBER record: type 0x0203, 14 bytes of data, then row 5, column 5, XF 15 and the double.
  // The lengths are given because the bytes hold zeros, at which a plain literal would end.
  std::string number("\x03\x02\x0E\x00", 4);
  number += std::string("\x05\x00\x05\x00\x0F\x00", 6);
  number += std::string("\x00\x00\x00\x00\x00\xC0\x58\x40", 8); // 99.0
  // Type 0x0809 and 16 bytes of data: version 0x0600, kind 0x0020 for a chart, and the 12 bytes
  // added below.
  std::string bof("\x09\x08\x10\x00\x00\x06\x20\x00", 8);       // a chart substream
  bof += std::string(12, '\0');
  const std::string eof("\x0A\x00\x00\x00", 4);
  for (bool nested : {true, false}) {
    std::string stream = original;
    // The sheet list stores where each sheet starts in the stream. EX2 is the last, so bytes put
    // in after its BOF move no start and the list needs no change.
    stream.insert(after_bof, nested ? bof + number + eof : number);
    const LegacyWorkbook book = ReadXlsBytes(WrapInCompoundFile(stream).bytes, "nested.xls");
    const LegacySheet &ex2 = SheetNamed(book, "EX2");
    EXPECT_EQ(CellIndex(ex2, 5, 5) >= 0, !nested) << (nested ? "nested" : "not nested");
    EXPECT_EQ(ex2.cells.size(), nested ? 1u : 2u);
  }
}

// Builds one BIFF record: type and data length, 16 bits each, then the data. The data must stay
// below 65536 bytes, or the cast would cut the length. For LabelEightBit, with type 0x0204 and 12
// bytes of data, the header is 04 02 0C 00.
std::string Record(std::uint16_t type, const std::string &data) {
  std::string record(4, '\0');
  PutU16(record, 0, type);
  PutU16(record, 2, static_cast<std::uint16_t>(data.size()));
  return record + data;
}

struct InsertedCellCase {
  const char *name;
  std::string records; // put at the start of EX2's cells
  CellValue expected;  // of F6
};

class XlsInsertedCellTest : public ::testing::TestWithParam<InsertedCellCase> {};

// Cell records that neither writer of the fixtures uses, put into a real workbook: LABEL and
// RSTRING texts, one of them continued in a CONTINUE record that switches to 16-bit characters.
TEST_P(XlsInsertedCellTest, ReadsTheCell) {
  std::string stream = ReadXlsFixture("streams/cells.Workbook.bin");
  std::size_t after_bof = 0;
  for (const RecordAt &r : ListRecords(stream)) {
    if (r.type == 0x0809) after_bof = r.DataOffset() + r.length;
  }
  stream.insert(after_bof, GetParam().records);
  const LegacyWorkbook book = ReadXlsBytes(WrapInCompoundFile(stream).bytes, "inserted.xls");
  EXPECT_EQ(CellAt(SheetNamed(book, "EX2"), 5, 5).value, GetParam().expected);
}

// Row 5, column 5 and XF 15, 16 bits each with the low byte first: the start that these cell
// records share.
const std::string kF6(std::string("\x05\x00\x05\x00\x0F\x00", 6));

// After kF6 come the character count in 16 bits and a flag byte, 0 for 8-bit and 1 for 16-bit
// characters; 2D 4E 87 65 are U+4E2D and U+6587. In LabelContinued the count is 3, but only the a
// stands in the first record, and the CONTINUE record starts with a flag byte of its own. RString
// ends with a run count of 1 and one run: character 0, font 1.
INSTANTIATE_TEST_SUITE_P(
    Records, XlsInsertedCellTest,
    ::testing::Values(
        InsertedCellCase{"LabelEightBit",
                         Record(0x0204, kF6 + std::string("\x03\x00\x00", 3) + "abc"),
                         std::string("abc")},
        InsertedCellCase{"LabelSixteenBit",
                         Record(0x0204, kF6 + std::string("\x02\x00\x01\x2D\x4E\x87\x65", 7)),
                         std::string("中文")},
        InsertedCellCase{"LabelContinued",
                         Record(0x0204, kF6 + std::string("\x03\x00\x00", 3) + "a") +
                             Record(0x003C, std::string("\x01\x2D\x4E\x87\x65", 5)),
                         std::string("a中文")},
        InsertedCellCase{"RString",
                         Record(0x00D6, kF6 + std::string("\x02\x00\x00", 3) + "hi" +
                                            std::string("\x01\x00\x00\x00\x01\x00", 6)),
                         std::string("hi")}),
    [](const ::testing::TestParamInfo<InsertedCellCase> &info) { return info.param.name; });

struct SheetStateCase {
  std::uint8_t state; // BOUNDSHEET: visibility in the low two bits
  std::uint8_t type;  // BOUNDSHEET: 0 worksheet, 1 macro sheet, 2 chart, 6 VBA module
  LegacySheetVisibility visibility;
  LegacySheetKind kind;
};

class XlsSheetStateTest : public ::testing::TestWithParam<SheetStateCase> {};

// The first BOUNDSHEET record of cells.xls (EX1) rewritten in place.
TEST_P(XlsSheetStateTest, TakesVisibilityAndKindFromTheSheetList) {
  std::string stream = ReadXlsFixture("streams/cells.Workbook.bin");
  const RecordAt first = FindRecord(stream, 0x0085);
  // A BOUNDSHEET record starts with the 4-byte position of its sheet, so state and type are bytes
  // 4 and 5. Overwriting them changes no length, so the stored positions still hold.
  PutU8(stream, first.DataOffset() + 4, GetParam().state);
  PutU8(stream, first.DataOffset() + 5, GetParam().type);
  const LegacyWorkbook book = ReadXlsBytes(WrapInCompoundFile(stream).bytes, "states.xls");
  const LegacySheet &ex1 = book.sheets.at(0);
  // The name shows that the entry changed was EX1's.
  EXPECT_EQ(ex1.name, "EX1");
  EXPECT_EQ(ex1.visibility, GetParam().visibility);
  EXPECT_EQ(ex1.kind, GetParam().kind);
  // Only worksheets have their cells read.
  EXPECT_EQ(ex1.cells.empty(), GetParam().kind != LegacySheetKind::Worksheet);
}

// 0xFC sets only the upper six bits, which must not count, so the sheet is visible. Macro sheets
// and VBA modules both come out as Other.
INSTANTIATE_TEST_SUITE_P(
    States, XlsSheetStateTest,
    ::testing::Values(
        SheetStateCase{0, 0, LegacySheetVisibility::Visible, LegacySheetKind::Worksheet},
        SheetStateCase{1, 0, LegacySheetVisibility::Hidden, LegacySheetKind::Worksheet},
        SheetStateCase{2, 0, LegacySheetVisibility::VeryHidden, LegacySheetKind::Worksheet},
        SheetStateCase{0xFC, 0, LegacySheetVisibility::Visible, LegacySheetKind::Worksheet},
        SheetStateCase{0, 1, LegacySheetVisibility::Visible, LegacySheetKind::Other},
        SheetStateCase{0, 2, LegacySheetVisibility::Visible, LegacySheetKind::Chart},
        SheetStateCase{1, 6, LegacySheetVisibility::Hidden, LegacySheetKind::Other}),
    [](const auto &info) {
      return "state_" + std::to_string(info.param.state) + "_type_" +
             std::to_string(info.param.type);
    });

TEST(XlsReaderTest, RefusesAnEncryptedWorkbookNamingTheFile) {
  const std::string path = std::string(TREVALLO_FIXTURES) + "/xls/encrypted.xls";
  try {
    ReadXlsFile(path);
    FAIL() << "an encrypted workbook was read";
  } catch (const FileFormatError &e) {
    EXPECT_EQ(e.path(), path);
    EXPECT_NE(e.problem().find("文件已加密"), std::string::npos) << e.problem();
    // The message has to name the file too, for callers that print only what().
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
}

struct NotAWorkbook {
  const char *name;
  std::string bytes;
  const char *problem;
};

class XlsNotAWorkbookTest : public ::testing::TestWithParam<NotAWorkbook> {};

TEST_P(XlsNotAWorkbookTest, GivesAClearError) {
  try {
    ReadXlsBytes(GetParam().bytes, "input.xls");
    FAIL() << "read as a workbook";
  } catch (const FileFormatError &e) {
    EXPECT_EQ(e.path(), "input.xls");
    EXPECT_NE(e.problem().find(GetParam().problem), std::string::npos) << e.problem();
  }
}

// An .xlsx is a zip file, told by its PK signature; the length 8 keeps the zero bytes of that
// literal. A password-protected .xlsx is a compound file as an .xls is, but with a stream called
// EncryptedPackage, so the signature alone does not tell the two apart.
INSTANTIATE_TEST_SUITE_P(
    Inputs, XlsNotAWorkbookTest,
    ::testing::Values(
        NotAWorkbook{"Empty", "", "文件为空"},
        NotAWorkbook{"Xlsx", std::string("PK\x03\x04\x14\x00\x06\x00", 8) + "[Content_Types].xml",
                     ".xlsx"},
        NotAWorkbook{"Text", "日期,测值\n2000-1-1,1.5\n", "复合文档签名"},
        NotAWorkbook{"OtherCompoundFile", WrapInCompoundFile("hello", u"WordDocument").bytes,
                     "没有工作簿流"},
        NotAWorkbook{"EncryptedPackage", WrapInCompoundFile("x", u"EncryptedPackage").bytes,
                     "文件已加密"}),
    [](const ::testing::TestParamInfo<NotAWorkbook> &info) { return info.param.name; });

TEST(XlsReaderTest, RefusesAMissingFileNamingIt) {
  // A file that is not there gives the same type of error as one with bad contents, so a caller
  // can handle both in one place.
  const std::string path = std::string(TREVALLO_FIXTURES) + "/xls/no such file.xls";
  try {
    ReadXlsFile(path);
    FAIL() << "a missing file was read";
  } catch (const FileFormatError &e) {
    EXPECT_EQ(e.path(), path);
  }
}

TEST(XlsReaderTest, ReadsTheSameFromBytesAsFromTheFile) {
  const LegacyWorkbook from_file = ReadFixture("lo_cells.xls");
  const LegacyWorkbook from_bytes = ReadXlsBytes(ReadXlsFixture("lo_cells.xls"), "lo_cells.xls");
  ASSERT_EQ(from_file.sheets.size(), from_bytes.sheets.size());
  for (std::size_t i = 0; i < from_file.sheets.size(); ++i) {
    const auto &a = from_file.sheets[i];
    const auto &b = from_bytes.sheets[i];
    EXPECT_EQ(a.name, b.name);
    ASSERT_EQ(a.cells.size(), b.cells.size());
    for (std::size_t k = 0; k < a.cells.size(); ++k) {
      EXPECT_EQ(a.cells[k].value, b.cells[k].value);
      EXPECT_EQ(a.cells[k].row, b.cells[k].row);
      EXPECT_EQ(a.cells[k].column, b.cells[k].column);
    }
    // Compared as whole lists, so their order and length count as well.
    EXPECT_EQ(a.number_formats, b.number_formats);
  }
}

} // namespace
} // namespace trevallo::workbook
