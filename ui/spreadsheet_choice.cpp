#include "spreadsheet_choice.h"

#include "engine/spreadsheet_automation.h"

namespace trevallo::ui {

namespace {

// The embedded engine, named with the reason the desktop's application did not start when it is
// installed. Its notes are not passed on: the window logs none for it.
class FallbackEngine : public SpreadsheetEngine {
public:
  FallbackEngine(std::unique_ptr<SpreadsheetEngine> inner, std::string desktop_failure)
      : inner_(std::move(inner)), desktop_failure_(std::move(desktop_failure)) {}
  std::string Name() const override {
    if (desktop_failure_.empty()) return inner_->Name();
    return "内置表格引擎（Excel 未能启动：" + desktop_failure_ + "）";
  }
  trevallo::ApplicationFactory Factory() override { return inner_->Factory(); }
  std::shared_ptr<ResultDocument> Result(const trevallo::Workbook &data) override {
    return inner_->Result(data);
  }

private:
  std::unique_ptr<SpreadsheetEngine> inner_;
  std::string desktop_failure_;
};

} // namespace

std::unique_ptr<SpreadsheetEngine> DesktopOrEmbeddedEngine(const DesktopEngineStarter &desktop,
                                                           const EngineFactory &embedded) {
  try {
    if (auto engine = desktop()) return engine;
  } catch (const trevallo::AutomationError &e) {
    return std::make_unique<FallbackEngine>(embedded(), e.what());
  }
  return std::make_unique<FallbackEngine>(embedded(), "");
}

} // namespace trevallo::ui
