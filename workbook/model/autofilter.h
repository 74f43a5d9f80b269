// The autofilter of a worksheet: the range with drop-down buttons in its first row, and the
// criteria of the columns that filter (comparisons, the top or bottom n, blanks).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "workbook/model/cell_reference.h"

namespace trevallo::workbook {

struct FilterCondition {
  std::string op = "equal"; // OOXML's customFilter operator: equal, lessThan, notEqual, …
  std::string value;        // a number as text, or a text with its wildcards
};

struct TopFilter {
  bool top = true;
  bool percent = false;
  unsigned count = 10;
};

struct FilterColumn {
  std::uint16_t column = 0;                // counted from the range's first column
  std::vector<FilterCondition> conditions; // one or two
  bool all_conditions = true;              // joined by and (else or)
  std::optional<TopFilter> top;
  bool blanks = false; // only the blank cells
};

struct Autofilter {
  CellArea area;
  std::vector<FilterColumn> columns;
  bool filtering = false; // rows are hidden by the criteria
};

} // namespace trevallo::workbook
