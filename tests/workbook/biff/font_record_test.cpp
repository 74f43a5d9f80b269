// The one decoder of FONT records, which the cell looks and the charts share: each field read
// from its place, the name in either width, and a record cut short refused rather than misread.
#include "workbook/biff/font_record.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "tests/support/case_names.h"

namespace trevallo::workbook::biff {
namespace {

// A FONT record's fields as written; the defaults are those of a plain 10-point Arial.
struct FontFields {
  std::uint16_t height_twips = 200;
  std::uint16_t flags = 0;
  std::uint16_t colour_index = kIcvFontAutomatic;
  std::uint16_t weight = 400;
  std::uint16_t script = 0;
  std::uint8_t underline = 0;
  std::u16string name = u"Arial";
  bool wide = false;
};

void Put16(std::string &bytes, std::uint16_t value) {
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>(value >> 8);
}

// The record's data as Excel writes it: the fields, family, charset, a reserved byte, then the
// name as a ShortXLUnicodeString.
std::string FontData(const FontFields &fields) {
  std::string data;
  Put16(data, fields.height_twips);
  Put16(data, fields.flags);
  Put16(data, fields.colour_index);
  Put16(data, fields.weight);
  Put16(data, fields.script);
  data += static_cast<char>(fields.underline);
  data += std::string("\x02\x86\x00", 3); // family, charset (GB2312), reserved
  data += static_cast<char>(fields.name.size());
  data += static_cast<char>(fields.wide ? 0x01 : 0x00);
  for (char16_t unit : fields.name) {
    if (fields.wide) {
      Put16(data, static_cast<std::uint16_t>(unit));
    } else {
      data += static_cast<char>(unit);
    }
  }
  return data;
}

// What the decoder must give; bold is stated apart from the weight, as the rule is tested too.
struct Decoded {
  std::uint16_t height_twips = 200;
  bool italic = false;
  bool strike = false;
  std::uint16_t colour_index = kIcvFontAutomatic;
  std::uint16_t weight = 400;
  bool bold = false;
  std::uint16_t script = 0;
  std::uint8_t underline = 0;
  std::string name = "Arial";
};

struct FontCase {
  const char *name;
  FontFields written;
  Decoded expected;
};

void PrintTo(const FontCase &c, std::ostream *out) { *out << c.name; }

class FontRecordTest : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontRecordTest, DecodesEachFieldFromItsPlace) {
  const std::optional<FontRecord> font = DecodeFont(FontData(GetParam().written));
  ASSERT_TRUE(font);
  const Decoded &expected = GetParam().expected;
  EXPECT_EQ(font->height_twips, expected.height_twips);
  EXPECT_EQ(font->italic, expected.italic);
  EXPECT_EQ(font->strike, expected.strike);
  EXPECT_EQ(font->colour_index, expected.colour_index);
  EXPECT_EQ(font->weight, expected.weight);
  EXPECT_EQ(font->bold(), expected.bold);
  EXPECT_EQ(font->script, expected.script);
  EXPECT_EQ(font->underline, expected.underline);
  EXPECT_EQ(font->name, expected.name);
}

INSTANTIATE_TEST_SUITE_P(
    Records, FontRecordTest,
    ::testing::Values(
        FontCase{"Plain", {}, {}},
        FontCase{"HeightInTwips", {.height_twips = 280}, {.height_twips = 280}},
        FontCase{"BoldWeight", {.weight = 700}, {.weight = 700, .bold = true}},
        FontCase{"WeightOf600IsBold", {.weight = 600}, {.weight = 600, .bold = true}},
        FontCase{"WeightBelowBoldIsNotBold", {.weight = 599}, {.weight = 599}},
        FontCase{"Italic", {.flags = 0x0002}, {.italic = true}},
        FontCase{"Strike", {.flags = 0x0008}, {.strike = true}},
        FontCase{"DoubleUnderline", {.underline = 0x02}, {.underline = 0x02}},
        FontCase{"AccountingUnderline", {.underline = 0x21}, {.underline = 0x21}},
        FontCase{"ColourIndex", {.colour_index = 0x0A}, {.colour_index = 0x0A}},
        FontCase{"Subscript", {.script = 2}, {.script = 2}},
        FontCase{"CompressedName", {.name = u"Times New Roman"}, {.name = "Times New Roman"}},
        FontCase{"Utf16Name", {.name = u"宋体", .wide = true}, {.name = "宋体"}},
        FontCase{"EmptyName", {.name = u""}, {.name = ""}}),
    [](const ::testing::TestParamInfo<FontCase> &info) {
      return trevallo::testing::CaseName(info.param.name);
    });

// A record cut anywhere before the end of its name: no font, rather than one read from the bytes
// of the record after it.
struct CutCase {
  const char *name;
  FontFields written;
  std::size_t cut_bytes; // from the end
};

void PrintTo(const CutCase &c, std::ostream *out) { *out << c.name; }

class FontRecordCutTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(FontRecordCutTest, IsRefused) {
  const std::string data = FontData(GetParam().written);
  ASSERT_TRUE(DecodeFont(data)) << "the whole record is a font";
  EXPECT_FALSE(DecodeFont(data.substr(0, data.size() - GetParam().cut_bytes)));
}

INSTANTIATE_TEST_SUITE_P(
    Records, FontRecordCutTest,
    ::testing::Values(CutCase{"NameCutShort", {}, 1},
                      CutCase{"WideNameCutInACharacter", {.name = u"宋体", .wide = true}, 1},
                      CutCase{"NoNameFlags", {.name = u""}, 1},
                      CutCase{"NoNameLength", {.name = u""}, 2}, CutCase{"FieldsCutShort", {}, 12},
                      CutCase{"Empty", {}, 21}),
    [](const ::testing::TestParamInfo<CutCase> &info) {
      return trevallo::testing::CaseName(info.param.name);
    });

} // namespace
} // namespace trevallo::workbook::biff
