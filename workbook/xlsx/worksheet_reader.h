// The cells of one worksheet part (xl/worksheets/sheetN.xml).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "workbook/model/cell_value.h"
#include "workbook/xlsx/styles_reader.h"

namespace trevallo::workbook {

struct WorksheetSource {
  const std::vector<CellText> &shared_strings;
  const CellStyles &styles;
  DateSystem dates;
  const std::string &path;
  const std::string &part_name;
};

// Every cell that holds a value, in file order (rows ascending, columns ascending within a row as
// Excel writes them), read as a stream: no tree of the part is built. Formula cells give their
// cached result. Throws FileFormatError for bad XML, a cell beyond XFD1048576, an unknown
// shared-string index or error code.
std::vector<Cell> ReadWorksheetCells(std::string_view xml, const WorksheetSource &source);

} // namespace trevallo::workbook
