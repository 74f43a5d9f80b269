// The globals substream of a legacy workbook: its sheet list, shared strings, fonts, palette,
// number formats, cell formats (XF) and named styles, defined names, date system and
// protection; all that the sheets after it refer to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "workbook/biff/cell_looks.h"
#include "workbook/biff/chart_records.h"
#include "workbook/biff/formula_text.h"
#include "workbook/biff/number_formats.h"
#include "workbook/biff/xls_reader.h"
#include "workbook/biff/xls_stream.h"

namespace trevallo::workbook {

// Both forms of encryption: RC4 inside the Workbook stream (FILEPASS), or the whole workbook in an
// encrypted package.
inline constexpr const char *kXlsEncrypted =
    "文件已加密（设置了打开密码），无法读取；请在 Excel 中取消密码后再试";

struct XlsSheetEntry {
  std::string name;
  LegacySheetKind kind = LegacySheetKind::Worksheet;
  LegacySheetVisibility visibility = LegacySheetVisibility::Visible;
  std::uint32_t position = 0; // of the sheet's BOF in the stream
};

// A STYLE record: a style XF named, one of Excel's built-in styles or one of the user's.
struct XlsNamedStyle {
  std::string name;
  int builtin = -1;
  std::uint16_t xf = 0;
};

struct XlsGlobals {
  std::size_t end = 0; // where the globals substream ends
  bool date1904 = false;
  bool structure_locked = false;
  std::vector<XlsSheetEntry> sheets; // BOUNDSHEET order
  std::vector<std::string> sst;
  BiffNumberFormats formats;
  BiffCellLooks looks;
  std::vector<XlsNamedStyle> styles; // Normal left out
  FormulaNames formula_names;
  std::vector<DefinedName> defined_names;
  std::vector<std::string> not_read;
  biff::ChartGlobals chart_globals;
};

// Reads the globals from the start of the stream to their EOF.
XlsGlobals ReadXlsGlobals(const XlsStream &stream);

} // namespace trevallo::workbook
