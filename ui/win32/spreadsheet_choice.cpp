#include "spreadsheet_choice.h"

#include "excel/excel_batch.h"
#include "ui/embedded_spreadsheet_engine.h"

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

// The embedded engine, named with the reason Excel did not start when it is installed.
class FallbackEngine : public SpreadsheetEngine {
public:
  explicit FallbackEngine(std::string excel_failure)
      : inner_(MakeEmbeddedSpreadsheetEngine()), excel_failure_(std::move(excel_failure)) {}
  std::string Name() const override {
    if (excel_failure_.empty()) return inner_->Name();
    return "内置表格引擎（Excel 未能启动：" + excel_failure_ + "）";
  }
  trevallo::ApplicationFactory Factory() override { return inner_->Factory(); }
  std::shared_ptr<ResultDocument> Result(const trevallo::Workbook &data) override {
    return inner_->Result(data);
  }

private:
  std::unique_ptr<SpreadsheetEngine> inner_;
  std::string excel_failure_;
};

} // namespace

std::unique_ptr<SpreadsheetEngine> ChooseSpreadsheetEngine() {
  try {
    return std::make_unique<ExcelSpreadsheetEngine>();
  } catch (const trevallo::ExcelNotInstalled &) {
    return std::make_unique<FallbackEngine>("");
  } catch (const trevallo::AutomationError &e) {
    return std::make_unique<FallbackEngine>(e.what());
  }
}

} // namespace trevallo::ui::win32
