#include "date_serial.h"

#include <cmath>

namespace trevallo::render {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
long DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153L * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CivilDate CivilFromDays(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
  return {y, m, d};
}

const long kDays1899_12_30 = DaysFromCivil(1899, 12, 30);
const long kDays1899_12_31 = DaysFromCivil(1899, 12, 31);
const long kDays1904_01_01 = DaysFromCivil(1904, 1, 1);

} // namespace

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

CivilDate DateOfSerial(double serial, bool date1904) {
  const long whole = static_cast<long>(std::floor(serial));
  if (date1904) return CivilFromDays(kDays1904_01_01 + whole);
  if (whole == 60) return {1900, 2, 29};
  return CivilFromDays((whole < 60 ? kDays1899_12_31 : kDays1899_12_30) + whole);
}

double SerialOfDate(const CivilDate &date, bool date1904) {
  if (date1904) return static_cast<double>(DaysFromCivil(date.year, date.month, date.day) - kDays1904_01_01);
  if (date.year == 1900 && date.month == 2 && date.day == 29) return 60;
  const long days = DaysFromCivil(date.year, date.month, date.day);
  const long serial = days - kDays1899_12_31;
  return static_cast<double>(serial < 60 ? serial : days - kDays1899_12_30);
}

CivilDate AddMonths(const CivilDate &date, long months) {
  long index = static_cast<long>(date.year) * 12 + (date.month - 1) + months;
  long year = index >= 0 ? index / 12 : (index - 11) / 12;
  const int month = static_cast<int>(index - year * 12) + 1;
  const int day = date.day < DaysInMonth(static_cast<int>(year), month)
                      ? date.day
                      : DaysInMonth(static_cast<int>(year), month);
  return {static_cast<int>(year), month, day};
}

} // namespace trevallo::render
