/*
 * Feeds XF entries and FORMAT codes to a BiffNumberFormats and checks the code and the date flag
 * it then gives for an XF index. One parameterized test runs over two tables, ids without a FORMAT
 * code and ids with one; a separate test asks for indexes beyond the added XFs. Each test adds
 * first, calls Finish, and only then asks ForXf, which counts the XFs from 0 in the order of
 * AddXf.
 */
#include "workbook/biff/number_formats.h"

#include "tests/support/case_names.h"
#include <gtest/gtest.h>

namespace trevallo::workbook {
namespace {

struct LookCase {
  std::uint16_t id;
  const char *custom_code; // a FORMAT record's code, or nullptr for none
  const char *code;        // what the cell keeps
  bool is_date;
};

class BiffNumberFormatTest : public ::testing::TestWithParam<LookCase> {};

const auto kById = [](const ::testing::TestParamInfo<LookCase> &info) {
  return "id_" + std::to_string(info.param.id);
};
// Most custom rows share id 164, so their names come from the code: GoogleTest wants names that
// differ within one instantiation.
const auto kByCode = [](const ::testing::TestParamInfo<LookCase> &info) {
  return trevallo::testing::CaseName(info.param.custom_code);
};

TEST_P(BiffNumberFormatTest, GivesTheCodeAndWhetherItIsADate) {
  const LookCase &c = GetParam();
  BiffNumberFormats formats;
  // XF 0 has id 0 and takes the first index, so the XF under test is index 1.
  formats.AddXf(0);
  if (c.custom_code) formats.AddFormat(c.id, c.custom_code);
  formats.AddFormat(200, "0.000"); // another format, not this cell's
  formats.AddXf(c.id);
  formats.Finish();
  EXPECT_EQ(formats.ForXf(1).code, c.code);
  EXPECT_EQ(formats.ForXf(1).is_date, c.is_date) << c.code;
  EXPECT_EQ(formats.ForXf(0).code, "");
  EXPECT_FALSE(formats.ForXf(0).is_date);
}

INSTANTIATE_TEST_SUITE_P(
    BuiltIn, BiffNumberFormatTest,
    ::testing::Values(
        LookCase{0, nullptr, "", false}, LookCase{2, nullptr, "0.00", false},
        LookCase{10, nullptr, "0.00%", false}, LookCase{13, nullptr, "# ?\?/??", false},
        LookCase{14, nullptr, "yyyy/m/d", true}, LookCase{17, nullptr, "mmm-yy", true},
        LookCase{22, nullptr, "yyyy/m/d h:mm", true},
        LookCase{27, nullptr, "yyyy\"年\"m\"月\"", true},
        LookCase{31, nullptr, "yyyy\"年\"m\"月\"d\"日\"", true},
        LookCase{36, nullptr, "yyyy\"年\"m\"月\"", true},
        LookCase{44, nullptr, "_(\"$\"* #,##0.00_);_(\"$\"* (#,##0.00);_(\"$\"* \"-\"??_);_(@_)",
                 false},
        LookCase{45, nullptr, "mm:ss", true}, LookCase{47, nullptr, "mmss.0", true},
        LookCase{49, nullptr, "@", false}, LookCase{50, nullptr, "yyyy\"年\"m\"月\"", true},
        LookCase{58, nullptr, "m\"月\"d\"日\"", true},
        // An id without a FORMAT record that is no built-in: General.
        LookCase{59, nullptr, "", false}, LookCase{170, nullptr, "", false}),
    kById);

// Date letters do not count in quotes, after \, _ or *, or in a bracket such as [Red]; the elapsed
// times [h], [mm] and [ss] do count. So 0_s is no date, its s being only a width, while
// [$-F800]dddd is one for its dddd.
INSTANTIATE_TEST_SUITE_P(
    Custom, BiffNumberFormatTest,
    ::testing::Values(
        LookCase{164, "yyyy-mm-dd", "yyyy-mm-dd", true},
        LookCase{164, "yyyy/m/d h:mm", "yyyy/m/d h:mm", true},
        LookCase{164, "yyyy\"年\"m\"月\"d\"日\"", "yyyy\"年\"m\"月\"d\"日\"", true},
        LookCase{164, "0.00", "0.00", false}, LookCase{164, "#,##0.000", "#,##0.000", false},
        LookCase{164, "[Red]0.00", "[Red]0.00", false},
        LookCase{164, "[Blue][<100]0.0;0", "[Blue][<100]0.0;0", false},
        LookCase{164, "[$-F800]dddd", "[$-F800]dddd", true},
        LookCase{164, "[$-804]0.00", "[$-804]0.00", false},
        LookCase{164, "[h]:mm:ss", "[h]:mm:ss", true}, LookCase{164, "[mm]", "[mm]", true},
        LookCase{164, "[ss].00", "[ss].00", true}, LookCase{164, "\"Day\" 0", "\"Day\" 0", false},
        LookCase{164, "0\" mm\"", "0\" mm\"", false}, LookCase{164, "\\d\\m0", "\\d\\m0", false},
        LookCase{164, "0_s", "0_s", false}, LookCase{164, "*h0", "*h0", false},
        LookCase{164, "0.00E+00", "0.00E+00", false}, LookCase{164, "@", "@", false},
        LookCase{164, "0;-0;;@", "0;-0;;@", false},
        LookCase{164, "0.0;[Red]-0.0;\"zero\";\"text \"@", "0.0;[Red]-0.0;\"zero\";\"text \"@",
                 false},
        LookCase{164, "0;d", "0;d", true}, // a date in any section makes a date
        LookCase{164, "General", "", false}, LookCase{164, "GENERAL", "", false},
        LookCase{164, "G/通用格式", "", false}, LookCase{164, "\"unclosed", "\"unclosed", false},
        LookCase{164, "[unclosed", "[unclosed", false},
        // A FORMAT record for a built-in id gives its code; the id keeps it a date.
        LookCase{14, "yyyy/m/d", "yyyy/m/d", true}, LookCase{22, "m/d/yyyy", "m/d/yyyy", true}),
    kByCode);

// One XF is added, so index 1 is the first past the end and 0xFFFF the largest 16-bit one; neither
// may take over the date flag of index 0.
TEST(BiffNumberFormatsTest, AnXfIndexWithoutARecordIsGeneral) {
  BiffNumberFormats formats;
  formats.AddXf(14);
  formats.Finish();
  EXPECT_TRUE(formats.ForXf(0).is_date);
  EXPECT_EQ(formats.ForXf(1).code, "");
  EXPECT_FALSE(formats.ForXf(1).is_date);
  EXPECT_FALSE(formats.ForXf(0xFFFF).is_date);
}

} // namespace
} // namespace trevallo::workbook
