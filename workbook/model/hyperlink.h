// A hyperlink of a worksheet: a cell range that leads to a target outside the workbook (a web
// address, a mail address or a file) or to a place in it (a cell of a sheet, a defined name).
#pragma once

#include <string>

#include "workbook/model/cell_reference.h"

namespace trevallo::workbook {

struct Hyperlink {
  CellArea area;
  std::string target;   // the address outside the workbook; "" for a place in it
  std::string location; // the place in the workbook ("'EX2'!A1"), or the part of a target after #
  std::string display;  // the text the link shows, "" for the cell's own
  std::string tooltip;  // "" for none
};

} // namespace trevallo::workbook
