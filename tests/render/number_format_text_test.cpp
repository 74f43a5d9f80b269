#include "render/number_format_text.h"

#include <ostream>

#include <gtest/gtest.h>

namespace trevallo::render {
namespace {

struct FormatCase {
  const char *name;
  const char *code;
  double value;
  const char *expected;
  bool date1904 = false;
};

void PrintTo(const FormatCase &c, std::ostream *out) { *out << c.name; }

class TickLabelText : public testing::TestWithParam<FormatCase> {};

TEST_P(TickLabelText, IsTheSpreadsheetProgramsText) {
  const FormatCase &c = GetParam();
  const NumberFormatText format(c.code, c.date1904);
  EXPECT_TRUE(format.supported());
  EXPECT_EQ(format.Format(c.value), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TickLabelText,
    testing::Values(FormatCase{"TwoDecimals", "0.00", 121.06, "121.06"},
                    FormatCase{"TwoDecimalsPadded", "0.00", 125, "125.00"},
                    FormatCase{"TwoDecimalsNegative", "0.00", -5.8, "-5.80"},
                    FormatCase{"SumOfUnitsRounded", "0.00", 121.06 + 3 * 4.03, "133.15"},
                    FormatCase{"Grouping", "#,##0", 1234567, "1,234,567"},
                    FormatCase{"GroupingOfSixDigits", "#,##0", 123456, "123,456"},
                    FormatCase{"Percent", "0%", 0.25, "25%"},
                    FormatCase{"Scientific", "0.00E+00", 12345, "1.23E+04"},
                    FormatCase{"NegativeSection", "0.00;(0.00)", -1.5, "(1.50)"},
                    // A third section is for zero; the first stays for positive numbers.
                    FormatCase{"ZeroSection", "0.00;-0.00;\"-\"", 0, "-"},
                    FormatCase{"PositiveBesideAZeroSection", "0.00;-0.00;\"-\"", 0.25, "0.25"},
                    FormatCase{"QuotedUnit", "0.0\" m\"", 3.14, "3.1 m"},
                    FormatCase{"General", "General", 1.0 / 3, "0.333333333"},
                    FormatCase{"GeneralWhole", "General", 1480, "1480"},
                    // Eleven digits fit; from twelve General turns to the exponent form.
                    FormatCase{"GeneralElevenDigits", "General", 99999999999, "99999999999"},
                    FormatCase{"GeneralTwelveDigits", "General", 123456789012, "1.23457E+11"},
                    FormatCase{"GeneralTenToTheEleventh", "General", 1e11, "1E+11"},
                    FormatCase{"Year", "yyyy", 36526, "2000"},
                    FormatCase{"YearMonth", "yyyy-m", 36557, "2000-2"},
                    FormatCase{"IsoDate", "yyyy-mm-dd", 39813, "2008-12-31"},
                    FormatCase{"PhantomLeapDay", "yyyy-mm-dd", 60, "1900-02-29"},
                    FormatCase{"ChineseLiterals", "yyyy\"年\"m\"月\"", 36526, "2000年1月"},
                    FormatCase{"EscapedChinese", "yyyy\\年m\\月d\\日", 36531, "2000年1月6日"},
                    FormatCase{"MonthName", "mmm-yy", 36526, "Jan-00"},
                    // 2000-01-01 was a Saturday.
                    FormatCase{"WeekdayShort", "ddd yyyy-mm-dd", 36526, "Sat 2000-01-01"},
                    FormatCase{"WeekdayLong", "dddd", 36527, "Sunday"},
                    FormatCase{"LocaleBracket", "[$-804]yyyy/m/d", 36526, "2000/1/1"},
                    FormatCase{"MinutesAfterHours", "h:mm", 36526.75, "18:00"},
                    // 2000-03-01 00:07:23: "mm" before seconds is minutes, not months.
                    FormatCase{"MinutesBeforeSeconds", "mm:ss", 36586 + 443.0 / 86400, "07:23"},
                    FormatCase{"MinuteBeforeSeconds", "m:ss", 36586 + 443.0 / 86400, "7:23"},
                    FormatCase{"MonthBesideMinutesAndSeconds", "mm/dd hh:mm:ss",
                               36557.5 + 83.0 / 86400, "02/01 12:01:23"},
                    // The twelve-hour clock: noon and midnight are 12, not 0.
                    FormatCase{"Midnight12Hour", "h:mm AM/PM", 36526, "12:00 AM"},
                    FormatCase{"Morning12Hour", "h:mm AM/PM", 36526 + 11.99 / 24, "11:59 AM"},
                    FormatCase{"Noon12Hour", "h:mm AM/PM", 36526.5, "12:00 PM"},
                    FormatCase{"Afternoon12Hour", "hh:mm AM/PM", 36526 + 13.25 / 24, "01:15 PM"},
                    FormatCase{"Noon24Hour", "hh:mm", 36526.5, "12:00"},
                    FormatCase{"Date1904", "yyyy-mm-dd", 0, "1904-01-01", true}),
    [](const testing::TestParamInfo<FormatCase> &info) { return std::string(info.param.name); });

TEST(TickLabelText, ConditionsAreNotSupportedAndShownAsGeneral) {
  const NumberFormatText format("[<100]0;0.0", false);
  EXPECT_FALSE(format.supported());
  EXPECT_EQ(format.Format(12.5), "12.5");
}

} // namespace
} // namespace trevallo::render
