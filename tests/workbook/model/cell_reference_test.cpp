#include "workbook/model/cell_reference.h"

#include <stdexcept>

#include "tests/support/case_names.h"
#include <gtest/gtest.h>

namespace trevallo::workbook {
namespace {

struct AreaCase {
  const char *address;
  std::uint32_t first_row, first_column, last_row, last_column;
  bool whole_columns;
};

class ParseA1AreaTest : public ::testing::TestWithParam<AreaCase> {};

TEST_P(ParseA1AreaTest, ReadsTheRectangle) {
  const AreaCase &c = GetParam();
  const CellArea area = ParseA1Area(c.address);
  EXPECT_EQ(area.first_row, c.first_row);
  EXPECT_EQ(area.first_column, c.first_column);
  EXPECT_EQ(area.last_row, c.last_row);
  EXPECT_EQ(area.last_column, c.last_column);
  EXPECT_EQ(area.whole_columns, c.whole_columns);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ParseA1AreaTest,
    ::testing::Values(
        AreaCase{"A2:A8000", 1, 0, 7999, 0, false}, AreaCase{"B2:B8000", 1, 1, 7999, 1, false},
        AreaCase{"B7", 6, 1, 6, 1, false}, AreaCase{"a:b", 0, 0, 1048575, 1, true},
        AreaCase{"A:B", 0, 0, 1048575, 1, true}, AreaCase{"$A$2:$B$9", 1, 0, 8, 1, false},
        AreaCase{"$a2:b$9", 1, 0, 8, 1, false},
        AreaCase{"B9:A2", 1, 0, 8, 1, false}, // corners in any order
        AreaCase{"XFD1048576", 1048575, 16383, 1048575, 16383, false},
        AreaCase{"AA10", 9, 26, 9, 26, false}, AreaCase{"$C:$C", 0, 2, 1048575, 2, true}),
    [](const auto &info) { return trevallo::testing::CaseName(info.param.address); });

class RefusedAddressTest : public ::testing::TestWithParam<const char *> {};

TEST_P(RefusedAddressTest, ThrowsNamingTheAddress) {
  const std::string address = GetParam();
  try {
    ParseA1Area(address);
    FAIL() << "accepted " << address;
  } catch (const std::invalid_argument &e) {
    EXPECT_NE(std::string(e.what()).find("\"" + address + "\""), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Addresses, RefusedAddressTest,
                         ::testing::Values("", ":", "A", "A0", "A1:", ":B2", "A1:B2:C3", "1:2",
                                           "XFE1", "A1048577", "AAAA1", "A1B", "$", "$$A1", "A$",
                                           "A1:B", "A-1", " A1", "A1 ", "A12345678"),
                         [](const auto &info) { return trevallo::testing::CaseName(info.param); });

// One cell, as the worksheet reader takes its r attributes: the rules of ParseA1Area, one cell
// and no more.
TEST(ParseCellNameTest, ReadsOneCellByTheRulesOfAreas) {
  struct Case {
    const char *text;
    std::uint32_t row, column;
  };
  for (const Case &c :
       {Case{"A1", 0, 0}, Case{"b12", 11, 1}, Case{"$B$12", 11, 1}, Case{"B$12", 11, 1},
        Case{"AA10", 9, 26}, Case{"A0001", 0, 0}, Case{"XFD1048576", 1048575, 16383}}) {
    std::uint32_t row = 99, column = 99;
    EXPECT_TRUE(ParseCellName(c.text, row, column)) << c.text;
    EXPECT_EQ(row, c.row) << c.text;
    EXPECT_EQ(column, c.column) << c.text;
    const CellArea area = ParseA1Area(c.text);
    EXPECT_EQ(area.first_row, row) << c.text;
    EXPECT_EQ(area.first_column, column) << c.text;
  }
  for (const char *text : {"", "A", "1", "A0", "XFE1", "A1048577", "AAAA1", "A12345678", "$",
                           "$$A1", "A$", "A1$", "A1:B2", "A:B", " A1", "A1 ", "A-1", "1A"}) {
    std::uint32_t row = 0, column = 0;
    EXPECT_FALSE(ParseCellName(text, row, column)) << "\"" << text << "\"";
  }
}

TEST(ColumnLettersTest, CountsInBijectiveBase26) {
  const std::pair<std::uint32_t, const char *> cases[] = {
      {0, "A"},   {1, "B"},    {25, "Z"},    {26, "AA"},    {51, "AZ"},
      {52, "BA"}, {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}};
  for (const auto &[column, letters] : cases)
    EXPECT_EQ(ColumnLetters(column), letters) << column;
}

TEST(ColumnLettersTest, ReadsBackThroughTheParser) {
  for (std::uint32_t column = 0; column < 16384; column += 97) {
    EXPECT_EQ(ParseA1Area(ColumnLetters(column) + "1").first_column, column);
  }
}

TEST(QuotedSheetNameTest, AlwaysQuotesAndDoublesApostrophes) {
  EXPECT_EQ(QuotedSheetName("EX1"), "'EX1'");
  EXPECT_EQ(QuotedSheetName("O'Neil"), "'O''Neil'");
  EXPECT_EQ(QuotedSheetName("''"), "''''''");
  EXPECT_EQ(QuotedSheetName("测点 A&<1>"), "'测点 A&<1>'");
}

TEST(AbsoluteReferenceTest, WritesEveryFormOfArea) {
  EXPECT_EQ(AbsoluteReference("EX1", ParseA1Area("B2:B8000")), "'EX1'!$B$2:$B$8000");
  EXPECT_EQ(AbsoluteReference("EX1", ParseA1Area("A2:A8000")), "'EX1'!$A$2:$A$8000");
  EXPECT_EQ(AbsoluteReference("EX1", ParseA1Area("B1")), "'EX1'!$B$1");
  EXPECT_EQ(AbsoluteReference("EX1", ParseA1Area("a:b")), "'EX1'!$A:$B");
  EXPECT_EQ(AbsoluteReference("It's", ParseA1Area("$a$2:$b$9")), "'It''s'!$A$2:$B$9");
}

} // namespace
} // namespace trevallo::workbook
