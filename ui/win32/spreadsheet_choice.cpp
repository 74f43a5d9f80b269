#include "spreadsheet_choice.h"

#include "excel/excel_batch.h"
#include "ui/embedded_spreadsheet_engine.h"
#include "ui/spreadsheet_choice.h"

namespace trevallo::ui::win32 {

namespace {

// A new, visible Excel, left running with the result unsaved for the user to review there; the
// window shows and saves nothing of it.
class ExcelSpreadsheetEngine : public SpreadsheetEngine {
public:
  std::string Name() const override { return kExcelEngineName; }
  trevallo::ApplicationFactory Factory() override { return excel_.Factory(); }
  std::shared_ptr<ResultDocument> Result(const trevallo::Workbook &) override { return nullptr; }

private:
  trevallo::ExcelBatch excel_; // started here, on the run's thread
};

std::unique_ptr<SpreadsheetEngine> StartExcel() {
  try {
    return std::make_unique<ExcelSpreadsheetEngine>();
  } catch (const trevallo::ExcelNotInstalled &) {
    return nullptr;
  }
}

} // namespace

std::unique_ptr<SpreadsheetEngine> ChooseSpreadsheetEngine() {
  return DesktopOrEmbeddedEngine(StartExcel, MakeEmbeddedSpreadsheetEngine);
}

} // namespace trevallo::ui::win32
