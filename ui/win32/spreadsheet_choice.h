// Which spreadsheet application a run of the window drives: Microsoft Excel when
// "Excel.Application" can be created, else the embedded engine, named so in the log. Called on
// the run's thread, which then owns the Excel it started.
#pragma once

#include <memory>

#include "ui/spreadsheet_engine.h"

namespace trevallo::ui::win32 {

inline constexpr const char *kExcelEngineName = "Microsoft Excel";

std::unique_ptr<SpreadsheetEngine> ChooseSpreadsheetEngine();

} // namespace trevallo::ui::win32
