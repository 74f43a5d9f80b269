// Excel for a run of the command line: started before the run, so that the caller can take
// another engine when it cannot be created; after the run the data workbook saved through Excel's
// own SaveAs where the user asked. Excel is never told to quit: it stays open with the result.
// Windows only.
#pragma once

#include <memory>
#include <string>

#include "engine/spreadsheet_automation.h"
#include "excel/excel_application.h"

namespace trevallo {

class ExcelBatch {
public:
  // Starts a new Excel now. Throws ExcelNotInstalled or AutomationError.
  explicit ExcelBatch(const ExcelOptions &options = {});
  ~ExcelBatch();
  ExcelBatch(const ExcelBatch &) = delete;
  ExcelBatch &operator=(const ExcelBatch &) = delete;

  // The run's application: the Excel started above, the first time; a new one after that.
  ApplicationFactory Factory();

  // Saves `workbook`, one that a run on Excel handed back, as `output`, a full path ending in .xlsx
  // (FileFormat xlOpenXMLWorkbook) or .xlsm (xlOpenXMLWorkbookMacroEnabled, which keeps the
  // macros). Throws AutomationError for another name or another engine's workbook, ExcelCallError
  // when Excel refuses.
  static void SaveAs(Workbook &workbook, const std::string &output);

private:
  struct State;
  std::shared_ptr<State> state_;
};

} // namespace trevallo
