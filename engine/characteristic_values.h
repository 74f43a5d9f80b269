// The characteristic values of a measuring point, per calendar year and over the whole period,
// from the cells its chart shows: the dates and readings of its worksheet, row by row.
//
// A reading is a row whose value cell holds a number and whose date cell holds a date serial.
// The charted range ends at the last row holding anything in either column; a row up to there
// without a reading is a gap (a blank or non-numeric value, or a value without a date), counted
// in its date's year where it has a date and always in the period. Of equal maxima or minima the
// earliest date is given; the first and last readings are the earliest and latest by date (of
// one date, the first and last by row). Decimals are those of the values' own number format, or
// else the most any reading shows (at most kMaxDecimals); the mean shows one more. Dates keep
// the format of the date cells, or kDefaultDateFormat when they have none.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "spreadsheet_automation.h"

namespace trevallo {

inline constexpr int kMaxDecimals = 10;
inline constexpr const char *kDefaultDateFormat = "yyyy-mm-dd";

// What the application gives of one worksheet's charted cells.
struct PointCells {
  std::string sheet;         // the worksheet, which names the point
  std::vector<Value> dates;  // the X cells, from the first data row
  std::vector<Value> values; // the Y cells, parallel to `dates`
  std::string value_format;  // the Y cells' number format; "" when unknown or mixed
  std::string date_format;   // the X cells' number format; "" when unknown or mixed
  bool date1904 = false;     // the workbook's date system
};

struct DatedReading {
  double value = 0;
  double date = 0; // a date serial of the workbook's system
};

// One year's values, or the period's (year 0). Count 0: no reading, only `gaps` is meaningful.
struct CharacteristicRow {
  int year = 0;
  std::size_t count = 0;
  DatedReading maximum, minimum, first, last;
  double amplitude = 0; // maximum − minimum
  double mean = 0;
  std::size_t gaps = 0;
};

struct PointCharacteristics {
  std::string sheet;
  std::vector<CharacteristicRow> years; // ascending; a year appears when it has a row dated in it
  CharacteristicRow period;
  int decimals = 0; // of every value column; the mean has decimals + 1
  std::string date_format;
  bool date1904 = false; // the dates' system
};

PointCharacteristics ComputeCharacteristics(const PointCells &cells);

// The decimals a number format code shows (its first section): "0.00" 2, "#,##0" 0; nullopt for
// General, text and codes without digit placeholders.
std::optional<int> DecimalsOfFormat(const std::string &code);

} // namespace trevallo
