// Date serials of the spreadsheet date systems and the calendar: what a date axis counts in.
// 1900 system: serial 1 is 1900-01-01 and serial 60 Excel's phantom 1900-02-29; 1904 system:
// serial 0 is 1904-01-01. The time of day is the fraction and is ignored here.
#pragma once

namespace trevallo::render {

struct CivilDate {
  int year = 1900;
  int month = 1; // 1–12
  int day = 1;   // 1–31
  friend bool operator==(const CivilDate &, const CivilDate &) = default;
};

CivilDate DateOfSerial(double serial, bool date1904);
double SerialOfDate(const CivilDate &date, bool date1904);
// The date `months` calendar months after `date`, on the same day clipped to the month's end.
CivilDate AddMonths(const CivilDate &date, long months);
int DaysInMonth(int year, int month);

} // namespace trevallo::render
