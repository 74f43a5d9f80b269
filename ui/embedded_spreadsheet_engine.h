// The embedded spreadsheet engine (workbook/) as the window's spreadsheet application: the one
// place where the window meets that engine, through its public headers (workbook/*.h).
#pragma once

#include <memory>

#include "spreadsheet_engine.h"

namespace trevallo::ui {

std::unique_ptr<SpreadsheetEngine> MakeEmbeddedSpreadsheetEngine();

} // namespace trevallo::ui
