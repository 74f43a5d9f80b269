// The choice of the spreadsheet application a run drives: the desktop's when it starts, else the
// embedded engine, named with the reason when the desktop's is installed and did not start.
#include <gtest/gtest.h>

#include "ui/spreadsheet_choice.h"
#include "window_test_support.h"

namespace trevallo::ui::testing {
namespace {

class NamedEngine : public MissingEngine {
public:
  explicit NamedEngine(std::string name) : name_(std::move(name)) {}
  std::string Name() const override { return name_; }

private:
  std::string name_;
};

EngineFactory Embedded() {
  return [] { return std::make_unique<NamedEngine>("内置表格引擎"); };
}

TEST(SpreadsheetChoice, TheDesktopsApplicationWhenItStarts) {
  bool embedded_started = false;
  auto engine = DesktopOrEmbeddedEngine([] { return std::make_unique<NamedEngine>("Excel"); },
                                        [&]() -> std::unique_ptr<SpreadsheetEngine> {
                                          embedded_started = true;
                                          return nullptr;
                                        });
  EXPECT_EQ(engine->Name(), "Excel");
  EXPECT_FALSE(embedded_started);
}

TEST(SpreadsheetChoice, NotInstalledTakesTheEmbeddedEngineUnderItsOwnName) {
  auto engine = DesktopOrEmbeddedEngine([] { return nullptr; }, Embedded());
  EXPECT_EQ(engine->Name(), "内置表格引擎");
}

TEST(SpreadsheetChoice, InstalledButFailedNamesTheReason) {
  auto engine = DesktopOrEmbeddedEngine(
      []() -> std::unique_ptr<SpreadsheetEngine> {
        throw trevallo::AutomationError("Excel.Application", "服务器运行失败");
      },
      Embedded());
  EXPECT_EQ(engine->Name(), "内置表格引擎（Excel 未能启动：Excel.Application: 服务器运行失败）");
}

} // namespace
} // namespace trevallo::ui::testing
