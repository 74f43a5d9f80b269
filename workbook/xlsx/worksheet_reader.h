// The cells of one worksheet part (xl/worksheets/sheetN.xml).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/model/cell_value.h"
#include "workbook/model/formula_cell.h"
#include "workbook/xlsx/styles_reader.h"

namespace trevallo::workbook {

struct WorksheetSource {
  const std::vector<CellText> &shared_strings;
  const CellStyles &styles;
  DateSystem dates;
  const std::string &path;
  const std::string &part_name;
  // The workbook asks for every formula to be computed when opened (<calcPr fullCalcOnLoad>).
  bool recalculate = false;
};

struct WorksheetCells {
  std::vector<Cell> cells;
  std::vector<std::uint32_t> styles; // each cell's cell format (its s attribute), parallel
  std::size_t formulas_without_result = 0;
  // The formula cells whose results are not trusted: every one when `recalculate`, else those
  // without a result; a shared formula's cells point at the text of its first cell.
  std::vector<std::string> formula_texts;
  std::vector<StaleFormula> stale_formulas;
};

// Every cell that holds a value, in file order (rows ascending, columns ascending within a row as
// Excel writes them), read as a stream: no tree of the part is built. Formula cells give their
// cached result; one without a result (no <v>, or an empty one, as openpyxl writes every formula)
// holds no value and is only counted. Formula cells whose results are not trusted are listed with
// their texts for computing. Throws FileFormatError for bad XML, a cell beyond
// XFD1048576, an unknown shared-string index or error code.
WorksheetCells ReadWorksheetCells(std::string_view xml, const WorksheetSource &source);

} // namespace trevallo::workbook
