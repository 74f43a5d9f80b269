// Legacy Excel 97–2003 workbooks (.xls: BIFF8 records in an OLE compound file).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "workbook/biff/chart_records.h"
#include "workbook/model/cell_look.h"
#include "workbook/model/cell_value.h"
#include "workbook/model/formula_cell.h"
#include "workbook/model/sheet_look.h"

namespace trevallo::workbook {

enum class LegacySheetKind { Worksheet, Chart, Other };
enum class LegacySheetVisibility { Visible, Hidden, VeryHidden };

struct LegacySheet {
  std::string name; // UTF-8
  LegacySheetKind kind = LegacySheetKind::Worksheet;
  std::vector<Cell> cells; // worksheets only; in file order
  // Number format code of each cell that has one other than General, parallel to `cells`
  // (empty text for General), so the values keep their look when written again.
  std::vector<std::string> number_formats;
  // The XF of each cell, parallel to `cells`: an index into LegacyWorkbook::looks.
  std::vector<std::uint16_t> xfs;
  SheetLook look;
  // The formula cells whose FORMULA record asks for its result to be computed again (as BIFF
  // writers other than Excel write every formula, with 0 for its result), with their texts.
  std::vector<std::string> formula_texts;
  std::vector<StaleFormula> stale_formulas;
  LegacySheetVisibility visibility = LegacySheetVisibility::Visible;
  // The records of the sheet's chart substream, BOF to EOF: a chart sheet's own, or the first
  // chart embedded in a worksheet. Empty when there is none.
  std::string chart_records;
};

struct LegacyWorkbook {
  bool date1904 = false;              // DATEMODE
  bool structure_locked = false;      // PROTECT of the globals
  std::vector<LegacySheet> sheets;    // in BOUNDSHEET order
  std::vector<CellLook> looks;        // by XF index, number formats and named styles included
  std::vector<NamedCellStyle> styles; // the named styles other than Normal
  std::vector<DefinedName> names;     // those a package can hold, formulas turned
  // What the file holds that is not read (embedded charts, pictures, controls, formulas whose
  // tokens are not turned), in the user's words, to be told when the workbook is written again.
  std::vector<std::string> not_read;
  biff::ChartGlobals chart_globals; // fonts, number formats and palette the charts refer to
};

// Reads the sheet list, the worksheets' cells and the chart substreams. Throws FileFormatError
// naming `path` for a file that is not a BIFF8 workbook, or is truncated or malformed; never reads
// without bound.
LegacyWorkbook ReadXlsFile(const std::string &path);
LegacyWorkbook ReadXlsBytes(const std::string &bytes, const std::string &path_for_errors);
// The same of the BIFF8 workbook stream alone, as read out of its compound file.
LegacyWorkbook ReadXlsWorkbookStream(std::string_view stream, const std::string &path_for_errors);

} // namespace trevallo::workbook
