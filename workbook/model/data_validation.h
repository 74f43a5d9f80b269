// A data validation rule of a worksheet: what its cells may hold, the message shown when one is
// selected and the one shown when a value breaks the rule. Kinds and operators are OOXML's words.
#pragma once

#include <string>
#include <vector>

#include "workbook/model/cell_reference.h"

namespace trevallo::workbook {

struct DataValidation {
  std::vector<CellArea> areas;
  std::string type = "none";        // none, whole, decimal, list, date, time, textLength, custom
  std::string op = "between";       // between, notBetween, equal, notEqual, greaterThan, lessThan,
                                    // greaterThanOrEqual, lessThanOrEqual
  std::string error_style = "stop"; // stop, warning, information
  bool allow_blank = false;
  bool hide_drop_down = false; // of a list: no drop-down button in the cell
  bool show_input = false;
  bool show_error = false;
  // The bounds as A1 formula texts without "=" (a list's items as one quoted text, comma
  // separated); formula2 only for between and notBetween.
  std::string formula1, formula2;
  std::string prompt_title, prompt, error_title, error;
};

} // namespace trevallo::workbook
