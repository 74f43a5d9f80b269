// The formula cells a reading computes itself because their saved results are not to be trusted:
// missing (as openpyxl saves every formula), or a file that asks for recalculation when opened
// (XlsxWriter's fullCalcOnLoad with every result saved as 0, the recalculation flags of BIFF
// writers other than Excel). What could not be computed is told per cell.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

namespace trevallo::workbook {

struct StaleFormula {
  static constexpr std::uint32_t kNoText = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t row = 0;
  std::uint16_t column = 0;
  bool is_date = false; // its number format shows a date: for a cell without a saved result
  // An index into the worksheet's formula texts; kNoText when the file's formula could not be
  // turned into a text.
  std::uint32_t text = kNoText;
  // A shared formula's cell, counted from the cell its text is written for: the text's relative
  // references move by as much.
  std::int32_t row_shift = 0;
  std::int32_t column_shift = 0;
  // Once computed: the value differs from the result the file saved (or it saved none), so a
  // package saved again writes the cell's new result.
  bool result_changed = false;
};

// A formula cell that was computed but gave no value: it holds none, and `cause` says why.
struct FormulaProblem {
  std::uint32_t row = 0;
  std::uint16_t column = 0;
  std::string cause;
};

} // namespace trevallo::workbook
