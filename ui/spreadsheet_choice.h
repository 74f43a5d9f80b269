// Which spreadsheet application a run of the window drives: the desktop's own (Microsoft Excel)
// when it starts, else the embedded engine, named in the log with the reason when the desktop's
// application is installed and failed to start. Called on the run's thread, which then owns what
// it started.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "spreadsheet_engine.h"

namespace trevallo::ui {

// Starts the desktop's application: null when it is not installed; throws
// trevallo::AutomationError saying why an installed one did not start.
using DesktopEngineStarter = std::function<std::unique_ptr<SpreadsheetEngine>()>;

std::unique_ptr<SpreadsheetEngine> DesktopOrEmbeddedEngine(const DesktopEngineStarter &desktop,
                                                           const EngineFactory &embedded);

} // namespace trevallo::ui
