// What the engine reads of the workbook part (xl/workbook.xml): the sheet list in tab order with
// each sheet's relationship id, the date system, whether the structure is protected and whether
// every formula is to be computed when it is opened.
#pragma once

#include <string>
#include <vector>

#include "workbook/model/cell_value.h"

namespace trevallo::workbook {

struct WorkbookPartSheet {
  std::string name;
  std::string rel_id; // r:id, resolved through the workbook part's relationships
};

struct WorkbookPartInfo {
  DateSystem dates = DateSystem::Date1900;
  bool structure_locked = false;
  // <calcPr fullCalcOnLoad="1">: the saved formula results are not to be trusted (XlsxWriter
  // writes it, with 0 as every result).
  bool full_calc_on_load = false;
  std::vector<WorkbookPartSheet> sheets;
};

// Parses the workbook part (in place). Throws FileFormatError naming `path` and `part_name`.
WorkbookPartInfo ParseWorkbookPart(std::string &xml, const std::string &path,
                                   const std::string &part_name);

} // namespace trevallo::workbook
