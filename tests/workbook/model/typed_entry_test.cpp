#include "workbook/model/typed_entry.h"

#include "tests/support/case_names.h"
#include <gtest/gtest.h>

namespace trevallo::workbook {
namespace {

struct EntryCase {
  const char *text;
  std::optional<double> date1900; // what the 1900 system reads
  std::optional<double> date1904; // and the 1904 system
};

class ReadTypedEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(ReadTypedEntryTest, ReadsAsExcelReadsATypedEntry) {
  const EntryCase &c = GetParam();
  EXPECT_EQ(ReadTypedEntry(c.text, DateSystem::Date1900), c.date1900) << c.text;
  EXPECT_EQ(ReadTypedEntry(c.text, DateSystem::Date1904), c.date1904) << c.text;
}

constexpr std::optional<double> kNot = std::nullopt;

const auto kByText = [](const ::testing::TestParamInfo<EntryCase> &info) {
  return trevallo::testing::CaseName(info.param.text);
};

INSTANTIATE_TEST_SUITE_P(
    Numbers, ReadTypedEntryTest,
    ::testing::Values(EntryCase{"1", 1, 1}, EntryCase{"5.17", 5.17, 5.17},
                      EntryCase{"-1.3", -1.3, -1.3}, EntryCase{"1E-05", 1e-05, 1e-05},
                      EntryCase{"1e5", 1e5, 1e5}, EntryCase{"2.5E+3", 2500, 2500},
                      EntryCase{"  121 ", 121, 121}, EntryCase{"\t0\t", 0, 0},
                      EntryCase{"+7", 7, 7}, EntryCase{".5", 0.5, 0.5}, EntryCase{"5.", 5, 5},
                      EntryCase{"136.51", 136.51, 136.51}, EntryCase{"-0", 0, 0},
                      EntryCase{"0.1", 0.1, 0.1}),
    kByText);

INSTANTIATE_TEST_SUITE_P(
    Dates, ReadTypedEntryTest,
    ::testing::Values(EntryCase{"2000-1-1", 36526, 35064}, EntryCase{"2008-12-31", 39813, 38351},
                      EntryCase{"2000/1/1", 36526, 35064}, EntryCase{"1/1/2000", 36526, 35064},
                      EntryCase{"12/31/2008", 39813, 38351}, EntryCase{"1-1-2000", 36526, 35064},
                      EntryCase{"2000-01-01", 36526, 35064},
                      EntryCase{"2000年1月1日", 36526, 35064},
                      EntryCase{"2008年12月31日", 39813, 38351},
                      EntryCase{" 2000-1-1 ", 36526, 35064},
                      EntryCase{"2000-2-29", 36585, 35123}, // a leap day
                      EntryCase{"1900-1-1", 1, kNot}, EntryCase{"1900-2-28", 59, kNot},
                      EntryCase{"1900-2-29", 60, kNot}, // the day Excel counts that never was
                      EntryCase{"1900-3-1", 61, kNot}, EntryCase{"1904-1-1", 1462, 0},
                      EntryCase{"9999-12-31", 2958465, 2957003}),
    kByText);

INSTANTIATE_TEST_SUITE_P(
    NeitherNumberNorDate, ReadTypedEntryTest,
    ::testing::Values(EntryCase{"", kNot, kNot}, EntryCase{"  ", kNot, kNot},
                      EntryCase{"abc", kNot, kNot}, EntryCase{"1.2.3", kNot, kNot},
                      EntryCase{"1E", kNot, kNot}, EntryCase{"E5", kNot, kNot},
                      EntryCase{".", kNot, kNot}, EntryCase{"-", kNot, kNot},
                      EntryCase{"1 2", kNot, kNot}, EntryCase{"5,17", kNot, kNot},
                      EntryCase{"2001-2-29", kNot, kNot}, // 2001 is no leap year
                      EntryCase{"2000-13-1", kNot, kNot}, EntryCase{"2000-0-1", kNot, kNot},
                      EntryCase{"2000-1-0", kNot, kNot}, EntryCase{"2000-4-31", kNot, kNot},
                      EntryCase{"13/1/2000", kNot, kNot}, // month first: there is no month 13
                      EntryCase{"1899-12-31", kNot, kNot}, EntryCase{"10000-1-1", kNot, kNot},
                      EntryCase{"2000-1", kNot, kNot}, EntryCase{"2000-1-1-1", kNot, kNot},
                      EntryCase{"2000/1-1", kNot, kNot}, EntryCase{"2000年1月1", kNot, kNot},
                      EntryCase{"1月1日2000年", kNot, kNot}, EntryCase{"1/1/00", kNot, kNot},
                      EntryCase{"1E999", kNot, kNot}, EntryCase{"inf", kNot, kNot},
                      EntryCase{"nan", kNot, kNot}, EntryCase{"0x10", kNot, kNot}),
    kByText);

TEST(ReadTypedNumberTest, ReadsNumbersButNoDates) {
  EXPECT_EQ(ReadTypedNumber(" 5.17 "), 5.17);
  EXPECT_EQ(ReadTypedNumber("2000-1-1"), std::nullopt);
  EXPECT_EQ(ReadTypedNumber("x"), std::nullopt);
}

TEST(DateSerialTest, CountsEveryDayAcrossTheYears) {
  // Consecutive calendar days give consecutive serials in both systems from 1904 on.
  double previous1900 = *DateSerial(1904, 1, 1, DateSystem::Date1900);
  double previous1904 = *DateSerial(1904, 1, 1, DateSystem::Date1904);
  int days = 0;
  for (int year = 1904; year <= 2030; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= 31; ++day) {
        const auto serial1900 = DateSerial(year, month, day, DateSystem::Date1900);
        const auto serial1904 = DateSerial(year, month, day, DateSystem::Date1904);
        ASSERT_EQ(serial1900.has_value(), serial1904.has_value());
        if (!serial1900 || (year == 1904 && month == 1 && day == 1)) continue;
        ASSERT_EQ(*serial1900, previous1900 + 1) << year << "-" << month << "-" << day;
        ASSERT_EQ(*serial1904, previous1904 + 1);
        ASSERT_EQ(*serial1900 - *serial1904, 1462);
        previous1900 = *serial1900;
        previous1904 = *serial1904;
        ++days;
      }
    }
  }
  EXPECT_EQ(days, 46386); // 1904-01-02 .. 2030-12-31
}

} // namespace
} // namespace trevallo::workbook
