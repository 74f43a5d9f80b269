// Opening any workbook file the engine reads, whatever its format.
#pragma once

#include <string>

#include "workbook/biff/xls_reader.h"
#include "workbook/document/document.h"
#include "workbook/xlsx/xlsx_reader.h"

namespace trevallo::workbook {

// .xlsx/.xlsm/.xltx/.xltm by their zip container, .xls/.xlt by its compound file. Throws
// FileFormatError. `progress` is told of each sheet of a package read (a legacy file is read
// whole).
Document OpenWorkbookFile(const std::string &path, const SheetReadProgress &progress = {});

// The Document of a legacy workbook: its sheets, cells and number formats, its chart sheets'
// charts and the first chart embedded in a worksheet.
Document DocumentFromLegacy(LegacyWorkbook legacy, const std::string &path);

} // namespace trevallo::workbook
