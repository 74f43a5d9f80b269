#include "base/date_serial.h"

#include <cmath>

namespace trevallo {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CivilDate CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
  return {y, m, d};
}

// Day 0 of each count: the 1900 system's serials before the phantom day count from 1899-12-31,
// those after it from 1899-12-30.
const std::int64_t kDays1899_12_30 = DaysFromCivil(1899, 12, 30);
const std::int64_t kDays1899_12_31 = DaysFromCivil(1899, 12, 31);
const std::int64_t kDays1904_01_01 = DaysFromCivil(1904, 1, 1);
constexpr std::int64_t kPhantomDay = 60;

} // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

CivilDate DateOfSerial(double serial, bool date1904) {
  const auto whole = static_cast<std::int64_t>(std::floor(serial));
  if (date1904) return CivilFromDays(kDays1904_01_01 + whole);
  if (whole == kPhantomDay) return {1900, 2, 29};
  return CivilFromDays((whole < kPhantomDay ? kDays1899_12_31 : kDays1899_12_30) + whole);
}

double SerialOfDate(const CivilDate &date, bool date1904) {
  const std::int64_t days = DaysFromCivil(date.year, date.month, date.day);
  if (date1904) return static_cast<double>(days - kDays1904_01_01);
  if (date.year == 1900 && date.month == 2 && date.day == 29) return kPhantomDay;
  const std::int64_t serial = days - kDays1899_12_31;
  return static_cast<double>(serial < kPhantomDay ? serial : days - kDays1899_12_30);
}

CivilDate AddMonths(const CivilDate &date, long months) {
  const std::int64_t index = std::int64_t{date.year} * 12 + (date.month - 1) + months;
  const std::int64_t year = index >= 0 ? index / 12 : (index - 11) / 12;
  const int month = static_cast<int>(index - year * 12) + 1;
  const int last = DaysInMonth(static_cast<int>(year), month);
  return {static_cast<int>(year), month, date.day < last ? date.day : last};
}

} // namespace trevallo
