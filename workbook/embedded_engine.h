// The embedded engine's public face, the door to a run: the spreadsheet application of
// engine/spreadsheet_automation.h implemented in memory, without Excel.
//
//   EmbeddedApplication engine;
//   RunBatch(paths, fields, engine.Factory(), progress, &data);   // engine/batch_run.h
//   ResultWorkbook result = EmbeddedApplication::ResultOf(*data); // workbook/result_workbook.h
//   engine.Notes()                                                // for the run's log
//   engine.SetReadingProgress(progress)          // told of each sheet read as a workbook opens
//
// Contract:
// - Workbooks are read from their files when the run opens them; what the run does to them stays
//   in the application (and in the ResultWorkbook handles taken from it) after the run has
//   dropped its own handles, as Excel stays open. Nothing is written until ResultWorkbook::SaveAs.
// - A file it cannot read fails the run with AutomationError carrying the reason, as Excel's
//   refusal would.
#pragma once

#include "workbook/embedded/embedded_application.h"
#include "workbook/result_workbook.h"
