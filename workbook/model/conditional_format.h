// A conditional format of a worksheet: cell ranges and the rules whose look their cells take when
// a rule holds. A rule compares the cell's value with one or two formulas, or holds when a formula
// is true; its look sets only what it names (a differential format).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "workbook/model/cell_look.h"
#include "workbook/model/cell_reference.h"

namespace trevallo::workbook {

struct DifferentialLook {
  std::optional<bool> bold, italic, strike;
  std::string font_color; // "" is not set
  bool has_fill = false;
  FillLook fill;     // its pattern "" with a colour: the solid fill of a conditional format
  BorderLook border; // a side whose style is "" is not set
};

struct ConditionalRule {
  std::string type = "cellIs";       // cellIs (compares the value) or expression
  std::string op;                    // of a cellIs rule: between, notBetween, equal, notEqual,
                                     // greaterThan, lessThan, greaterThanOrEqual, lessThanOrEqual
  std::vector<std::string> formulas; // A1 texts without "=": one, or two for between
  DifferentialLook look;
};

struct ConditionalFormat {
  std::vector<CellArea> areas;
  std::vector<ConditionalRule> rules; // in order of priority
};

} // namespace trevallo::workbook
