// Legacy Excel 97–2003 workbooks (.xls: BIFF8 records in an OLE compound file).
#pragma once

#include <string>
#include <vector>

#include "workbook/model/cell_value.h"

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
  LegacySheetVisibility visibility = LegacySheetVisibility::Visible;
};

struct LegacyWorkbook {
  bool date1904 = false;           // DATEMODE
  bool structure_locked = false;   // PROTECT of the globals
  std::vector<LegacySheet> sheets; // in BOUNDSHEET order
};

// Reads the sheet list and the worksheets' cells. Throws FileFormatError naming `path` for a file
// that is not a BIFF8 workbook, or is truncated or malformed; never reads without bound.
LegacyWorkbook ReadXlsFile(const std::string &path);
LegacyWorkbook ReadXlsBytes(const std::string &bytes, const std::string &path_for_errors);

} // namespace trevallo::workbook
