// Sheet names as Excel allows them, compared as Excel compares them, and the names of copies.
#include <gtest/gtest.h>

#include <set>

#include "workbook/model/sheet_name.h"

namespace trevallo::workbook {
namespace {

struct NameCase {
  std::string name;
  bool allowed;
};

TEST(SheetName, ExcelRules) {
  const NameCase cases[] = {
      {"EX1图", true},
      {"UP'4 左岸", true}, // an apostrophe inside is allowed
      {std::string(31, 'A'), true},
      {std::string(32, 'A'), false},
      {std::string(30, 'A') + "图", true}, // 31 characters, 33 bytes
      {std::string(31, 'A') + "图", false},
      {"测点测点测点测点测点测点测点测点测点测点测点测点测点测点测点测", true}, // 31 Chinese
      {"测点测点测点测点测点测点测点测点测点测点测点测点测点测点测点测点", false},
      {"", false},
      {"a:b", false},
      {"a\\b", false},
      {"a/b", false},
      {"a?b", false},
      {"a*b", false},
      {"a[b", false},
      {"a]b", false},
      {"'quoted", false},
      {"quoted'", false},
      {"tab\there", false},
      {"\xff\xfe", false}, // not UTF-8
  };
  for (const NameCase &c : cases) {
    EXPECT_EQ(!SheetNameProblem(c.name).has_value(), c.allowed) << c.name;
  }
  EXPECT_NE(SheetNameProblem("a:b")->find("a:b"), std::string::npos)
      << "the problem names the name";
}

TEST(SheetName, SameNameIgnoresCase) {
  EXPECT_TRUE(SameSheetName("ex1", "EX1"));
  EXPECT_TRUE(SameSheetName("Ex1图", "eX1图"));
  EXPECT_TRUE(SameSheetName("ÄRGER", "ärger"));
  EXPECT_TRUE(SameSheetName("ΔΈΛΤΑ", "δέλτα"));
  EXPECT_TRUE(SameSheetName("ДАННЫЕ", "данные"));
  EXPECT_FALSE(SameSheetName("EX1", "EX2"));
  EXPECT_FALSE(SameSheetName("测点", "测点 "));
  EXPECT_FALSE(SameSheetName("图", "圖")); // different characters, not case forms
}

// Sheets are looked up by hashing SheetNameKey: two names have one key exactly when they are the
// same sheet name.
TEST(SheetName, KeysAreEqualExactlyForTheSameName) {
  struct Pair {
    std::string a, b;
    bool same;
  };
  const Pair cases[] = {
      {"ex1", "EX1", true},
      {"Ex1图", "eX1图", true},
      {"ÄRGER", "ärger", true},
      {"ΔΈΛΤΑ", "δέλτα", true},
      {"ДАННЫЕ", "данные", true},
      {"ŁÓDŹ", "łódź", true},
      {"EX1", "EX2", false},
      {"测点", "测点 ", false},
      {"图", "圖", false},
      {"ＤＡＴＡ", "ｄａｔａ", false}, // full-width letters compare as they are
      {"ＤＡＴＡ", "DATA", false},
      {"ＤＡＴＡ", "ＤＡＴＡ", true},
      {"\xff", "\xff", true}, // not UTF-8: the same bytes only
      {"\xff"
       "A",
       "\xff"
       "a",
       false},
      {"A\xff", "a", false},
      {"\xff"
       "a",
       "a", false},
  };
  for (const Pair &c : cases) {
    EXPECT_EQ(SameSheetName(c.a, c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(SheetNameKey(c.a) == SheetNameKey(c.b), c.same) << c.a << " / " << c.b;
  }
}

TEST(SheetName, CopiesGetExcelsNames) {
  std::set<std::string> taken;
  auto is_taken = [&](const std::string &name) {
    for (const auto &t : taken) {
      if (SameSheetName(t, name)) return true;
    }
    return false;
  };
  EXPECT_EQ(CopiedSheetName("Chart1", is_taken), "Chart1");
  taken.insert("chart1");
  EXPECT_EQ(CopiedSheetName("Chart1", is_taken), "Chart1 (2)");
  taken.insert("Chart1 (2)");
  EXPECT_EQ(CopiedSheetName("Chart1", is_taken), "Chart1 (3)");
  // A long name is shortened so that the copy's name stays within 31 characters.
  const std::string long_name(31, 'L');
  taken.insert(long_name);
  const std::string copy = CopiedSheetName(long_name, is_taken);
  EXPECT_EQ(copy, std::string(27, 'L') + " (2)");
  EXPECT_FALSE(SheetNameProblem(copy).has_value());
}

} // namespace
} // namespace trevallo::workbook
