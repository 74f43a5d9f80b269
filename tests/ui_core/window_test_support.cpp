#include "window_test_support.h"

#include <fstream>

namespace trevallo::ui::testing {

std::string Utf8(const std::filesystem::path &path) {
  const auto text = path.u8string();
  return std::string(reinterpret_cast<const char *>(text.data()), text.size());
}

std::filesystem::path FromUtf8(const std::string &text) {
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t *>(text.data()), text.size()));
}

trevallo::ApplicationFactory MissingEngine::Factory() {
  return []() -> std::unique_ptr<trevallo::Application> {
    throw trevallo::AutomationError("Excel.Application", "没有安装");
  };
}

std::shared_ptr<ResultDocument> MissingEngine::Result(const trevallo::Workbook &) {
  throw std::logic_error("no result after a failed run");
}

void EngineGate::Open() {
  if (is_open_) return;
  is_open_ = true;
  open_.set_value();
}

EngineFactory EngineGate::Factory() {
  return [opened = opened_, started = started_]() -> std::unique_ptr<SpreadsheetEngine> {
    opened.wait();
    ++*started;
    return std::make_unique<MissingEngine>();
  };
}

void WindowCommandsTest::SetUp() {
  const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "-" + test->name();
  for (char &c : name) {
    if (c == '/') c = '-';
  }
  folder_ = std::filesystem::temp_directory_path() /
            ("trevallo-ui-core-" +
             std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + name);
  std::filesystem::create_directories(folder_);
}

void WindowCommandsTest::TearDown() { std::filesystem::remove_all(folder_); }

std::string WindowCommandsTest::MakeFile(const std::string &name) {
  const auto path = folder_ / FromUtf8(name);
  std::ofstream(path, std::ios::binary) << kWorkbookHead;
  return Utf8(path);
}

std::unique_ptr<MainWindowCommands> WindowCommandsTest::Make(EngineFactory engine) {
  if (!engine) engine = [] { return std::make_unique<MissingEngine>(); };
  return std::make_unique<MainWindowCommands>(WindowPorts{
      fields_, window_, dialog_, messages_, window_, shell_, window_, window_, std::move(engine)});
}

void WindowCommandsTest::ChooseBoth(MainWindowCommands &commands) {
  dialog_.answers = {MakeFile("模版.xlt"), MakeFile("数据.xls")};
  commands.Click("Command5");
  commands.Click("Command2");
  ASSERT_EQ(commands.sources().State(), SourceState::BothChosen);
}

} // namespace trevallo::ui::testing
