// What a worksheet of a legacy workbook shows beyond its cell values: column widths and row
// heights, hidden rows and columns, outline levels, merged cells, frozen panes and the active
// cell, formulas, comments, hyperlinks, data validation, conditional formats, the autofilter and
// the page setup; and the workbook's defined names. Positions are 0-based; formulas are A1 texts
// without the leading "=".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "workbook/model/autofilter.h"
#include "workbook/model/cell_reference.h"
#include "workbook/model/conditional_format.h"
#include "workbook/model/data_validation.h"
#include "workbook/model/hyperlink.h"
#include "workbook/model/page_setup.h"
#include "workbook/model/sheet_outline.h"

namespace trevallo::workbook {

struct ColumnLook {
  std::uint16_t first = 0, last = 0;
  double width = 0; // in characters of the default font, as OOXML's <col width>
  bool hidden = false;
  std::uint32_t style = 0; // a cell look index of the workbook, 0 for the default
  std::uint8_t outline_level = 0;
  bool collapsed = false;
};

struct RowLook {
  std::uint32_t row = 0;
  double points = 0; // 0: the default height
  bool hidden = false;
  std::uint8_t outline_level = 0;
  bool collapsed = false;
};

struct FrozenPane {
  std::uint32_t rows = 0;    // rows above the split
  std::uint16_t columns = 0; // columns left of it
  std::uint32_t top_row = 0; // the first row shown below the split
  std::uint16_t left_column = 0;
};

struct CellFormula {
  std::uint32_t row = 0;
  std::uint16_t column = 0;
  std::string text;
};

struct CellComment {
  std::uint32_t row = 0;
  std::uint16_t column = 0;
  std::string author;
  std::string text;
};

struct SheetLook {
  std::vector<ColumnLook> columns; // by first column, not overlapping
  std::vector<RowLook> rows;       // by row
  std::vector<CellArea> merged;
  std::optional<FrozenPane> pane;
  std::optional<std::pair<std::uint32_t, std::uint16_t>> active_cell; // row, column
  std::vector<CellFormula> formulas;                                  // by row, then column
  std::vector<CellComment> comments;
  double default_row_points = 0; // 0: the program's default
  std::vector<Hyperlink> hyperlinks;
  std::vector<DataValidation> validations;
  std::vector<ConditionalFormat> conditional_formats;
  std::optional<Autofilter> autofilter;
  std::optional<PageSetup> page_setup; // nullopt: the program's default
  SheetOutline outline;
};

// A defined name: "_xlnm.Print_Area" and the like for the built-in ones.
struct DefinedName {
  std::string name;
  std::string formula;
  std::optional<std::size_t> sheet; // the sheet (position in the legacy file) it is local to
  bool hidden = false;
};

} // namespace trevallo::workbook
