#include "base/date_serial.h"

#include <gtest/gtest.h>

#include <optional>

namespace trevallo {
namespace {

// Serials as Excel and LibreOffice show them for these dates (=DATE(y,m,d) formatted as a
// number), in the 1900 system and, where the date exists there, the 1904 system.
struct KnownDate {
  CivilDate date;
  double serial1900;
  std::optional<double> serial1904;
};

const KnownDate kKnownDates[] = {
    {{1900, 1, 1}, 1, std::nullopt},
    {{1900, 1, 31}, 31, std::nullopt},
    {{1900, 2, 28}, 59, std::nullopt},
    {{1900, 2, 29}, 60, std::nullopt}, // Excel's day that never was
    {{1900, 3, 1}, 61, std::nullopt},
    {{1900, 12, 31}, 366, std::nullopt},
    {{1901, 1, 1}, 367, std::nullopt},
    {{1904, 1, 1}, 1462, 0},
    {{1904, 2, 29}, 1521, 59}, // a real leap day
    {{1999, 12, 31}, 36525, 35063},
    {{2000, 1, 1}, 36526, 35064},
    {{2000, 2, 29}, 36585, 35123},
    {{2024, 2, 29}, 45351, 43889},
    {{9999, 12, 31}, 2958465, 2957003},
};

TEST(DateSerial, KnownDatesOfBothSystems) {
  for (const KnownDate &known : kKnownDates) {
    const CivilDate &d = known.date;
    SCOPED_TRACE(testing::Message() << d.year << "-" << d.month << "-" << d.day);
    EXPECT_EQ(SerialOfDate(d, false), known.serial1900);
    EXPECT_EQ(DateOfSerial(known.serial1900, false), d);
    if (known.serial1904) {
      EXPECT_EQ(SerialOfDate(d, true), *known.serial1904);
      EXPECT_EQ(DateOfSerial(*known.serial1904, true), d);
      EXPECT_EQ(known.serial1900 - *known.serial1904, 1462) << "the systems' offset";
    }
  }
}

TEST(DateSerial, TheTimeOfDayIsIgnored) {
  EXPECT_EQ(DateOfSerial(36526.75, false), (CivilDate{2000, 1, 1}));
  EXPECT_EQ(DateOfSerial(60.5, false), (CivilDate{1900, 2, 29}));
  EXPECT_EQ(DateOfSerial(0.999, true), (CivilDate{1904, 1, 1}));
}

TEST(DateSerial, EveryDayFollowsTheOneBefore) {
  // Both directions agree over the whole of Excel's range, day after day.
  CivilDate previous = DateOfSerial(1, false);
  for (double serial = 2; serial <= 2958465; ++serial) {
    const CivilDate date = DateOfSerial(serial, false);
    ASSERT_EQ(SerialOfDate(date, false), serial);
    ASSERT_TRUE(date.day == previous.day + 1 || date.day == 1) << serial;
    previous = date;
  }
}

TEST(Calendar, LeapYearsAndMonthLengths) {
  struct Case {
    int year, month, days;
  };
  for (const Case &c : {Case{1900, 2, 28}, Case{2000, 2, 29}, Case{2100, 2, 28}, Case{2024, 2, 29},
                        Case{2023, 2, 28}, Case{2023, 4, 30}, Case{2023, 12, 31}}) {
    EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
    if (c.month == 2) {
      EXPECT_EQ(IsLeapYear(c.year), c.days == 29) << c.year;
    }
  }
}

TEST(Calendar, AddingMonthsClipsToTheMonthsEnd) {
  struct Case {
    CivilDate from;
    long months;
    CivilDate to;
  };
  for (const Case &c :
       {Case{{2000, 1, 31}, 1, {2000, 2, 29}}, Case{{1999, 1, 31}, 1, {1999, 2, 28}},
        Case{{2000, 3, 15}, -3, {1999, 12, 15}}, Case{{2000, 2, 29}, 12, {2001, 2, 28}},
        Case{{2000, 5, 31}, 0, {2000, 5, 31}}, Case{{1, 1, 1}, -1, {0, 12, 1}}}) {
    EXPECT_EQ(AddMonths(c.from, c.months), c.to)
        << c.from.year << "-" << c.from.month << " + " << c.months;
  }
}

} // namespace
} // namespace trevallo
