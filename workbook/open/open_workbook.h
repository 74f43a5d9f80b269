// Opening any workbook file the engine reads, whatever its format.
#pragma once

#include <string>

#include "workbook/biff/xls_reader.h"
#include "workbook/document/document.h"

namespace trevallo::workbook {

// .xlsx/.xlsm/.xltx/.xltm by their zip container, .xls by its compound file. A legacy .xlt
// template is refused with a message that names its format. Throws FileFormatError.
Document OpenWorkbookFile(const std::string &path);

// The Document of a legacy workbook: its sheets, cells and number formats.
Document DocumentFromLegacy(LegacyWorkbook legacy, const std::string &path);

} // namespace trevallo::workbook
