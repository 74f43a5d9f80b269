// Date serials of the spreadsheet programs and the calendar dates they stand for: the one place
// of that conversion for the reader of typed entries, the result window and the chart drawing.
//
// 1900 system: serial 1 is 1900-01-01 and serial 60 is Excel's 1900-02-29, a day that never was
// (Lotus counted 1900 as a leap year); from 1900-03-01 on every serial is one higher for it.
// 1904 system: serial 0 is 1904-01-01. The time of day is the fraction; it is ignored here.
// Dates are proleptic Gregorian; no range is checked here (callers that take user input do).
#pragma once

#include <cstdint>

namespace trevallo {

struct CivilDate {
  int year = 1900;
  int month = 1; // 1–12
  int day = 1;   // 1–31
  friend bool operator==(const CivilDate &, const CivilDate &) = default;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// The date of a serial's whole day (the floor of `serial`).
CivilDate DateOfSerial(double serial, bool date1904);
// The serial of a date; 1900-02-29 is 60 in the 1900 system.
double SerialOfDate(const CivilDate &date, bool date1904);
// The date `months` calendar months after `date`, on the same day clipped to the month's end.
CivilDate AddMonths(const CivilDate &date, long months);

} // namespace trevallo
