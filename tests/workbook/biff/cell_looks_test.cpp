// The font of a cell's look from its FONT record: the record's codes in the words the package
// writes (superscript, doubleAccounting, …), its colour index through the palette, and a damaged
// record's place kept with the default font.
#include "workbook/biff/cell_looks.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/support/case_names.h"

namespace trevallo::workbook {
namespace {

// A FontLook as expected: the default look but for the fields a case names.
struct ExpectedLook {
  std::string name = "Arial";
  double points = 10;
  bool bold = false;
  bool italic = false;
  bool strike = false;
  std::string underline = "";
  std::string vertical = "";
  std::string color = "";
};

struct FontLookCase {
  const char *name;
  biff::FontRecord record;
  ExpectedLook expected;
};

void PrintTo(const FontLookCase &c, std::ostream *out) { *out << c.name; }

// The look of a cell whose XF takes font `font`.
FontLook CellFontOf(const std::optional<biff::FontRecord> &record) {
  BiffCellLooks looks;
  looks.AddFont(record);
  looks.AddXf(std::string(20, '\0')); // font 0, no fill, no borders
  return looks.LookOf(0).font;
}

class CellFontTest : public ::testing::TestWithParam<FontLookCase> {};

TEST_P(CellFontTest, TakesTheRecordsFieldsInThePackagesWords) {
  const FontLook font = CellFontOf(GetParam().record);
  const ExpectedLook &expected = GetParam().expected;
  EXPECT_EQ(font.name, expected.name);
  EXPECT_EQ(font.points, expected.points);
  EXPECT_EQ(font.bold, expected.bold);
  EXPECT_EQ(font.italic, expected.italic);
  EXPECT_EQ(font.strike, expected.strike);
  EXPECT_EQ(font.underline, expected.underline);
  EXPECT_EQ(font.vertical, expected.vertical);
  EXPECT_EQ(font.color, expected.color);
}

INSTANTIATE_TEST_SUITE_P(
    Records, CellFontTest,
    ::testing::Values(
        FontLookCase{"Plain", {.name = "Arial"}, {}},
        FontLookCase{"PointsFromTwips", {.height_twips = 290, .name = "Arial"}, {.points = 14.5}},
        FontLookCase{"Bold", {.weight = 700, .name = "Arial"}, {.bold = true}},
        FontLookCase{"ItalicAndStrike",
                     {.italic = true, .strike = true, .name = "Arial"},
                     {.italic = true, .strike = true}},
        FontLookCase{"Superscript", {.script = 1, .name = "Arial"}, {.vertical = "superscript"}},
        FontLookCase{"Subscript", {.script = 2, .name = "Arial"}, {.vertical = "subscript"}},
        FontLookCase{
            "SingleUnderline", {.underline = 0x01, .name = "Arial"}, {.underline = "single"}},
        FontLookCase{
            "DoubleUnderline", {.underline = 0x02, .name = "Arial"}, {.underline = "double"}},
        FontLookCase{"SingleAccountingUnderline",
                     {.underline = 0x21, .name = "Arial"},
                     {.underline = "singleAccounting"}},
        FontLookCase{"DoubleAccountingUnderline",
                     {.underline = 0x22, .name = "Arial"},
                     {.underline = "doubleAccounting"}},
        FontLookCase{"PaletteColour", {.colour_index = 0x0A, .name = "Arial"}, {.color = "FF0000"}},
        FontLookCase{"AutomaticColour", {.colour_index = 0x7FFF, .name = "Arial"}, {}},
        FontLookCase{"Name", {.name = "宋体"}, {.name = "宋体"}},
        FontLookCase{"NoNameKeepsTheDefault", {.name = ""}, {}}),
    [](const ::testing::TestParamInfo<FontLookCase> &info) {
      return trevallo::testing::CaseName(info.param.name);
    });

TEST(CellFontTest, DamagedRecordKeepsItsPlaceWithTheDefaultFont) {
  BiffCellLooks looks;
  looks.AddFont(std::nullopt);
  looks.AddFont(biff::FontRecord{.weight = 700, .name = "Courier New"});
  std::string xf(20, '\0');
  xf[0] = 1; // the second font
  looks.AddXf(std::string(20, '\0'));
  looks.AddXf(xf);
  EXPECT_EQ(looks.LookOf(0).font, FontLook{});
  EXPECT_EQ(looks.LookOf(1).font.name, "Courier New");
  EXPECT_TRUE(looks.LookOf(1).font.bold);
}

} // namespace
} // namespace trevallo::workbook
