// The window's commands built on the shared doubles, for the toolkit-free tests: a scratch folder
// for chosen files, engines that fail to start or wait at a gate the test opens.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include "tests/support/window_doubles.h"
#include "ui/main_window_commands.h"

namespace trevallo::ui::testing {

std::string Utf8(const std::filesystem::path &path);
std::filesystem::path FromUtf8(const std::string &text);

// An application that is not installed: the run fails at its first step.
class MissingEngine : public SpreadsheetEngine {
public:
  std::string Name() const override { return "Excel"; }
  trevallo::ApplicationFactory Factory() override;
  std::shared_ptr<ResultDocument> Result(const trevallo::Workbook &) override;
};

// Holds every engine the commands ask for until Open; opened at the latest when it goes, so a
// failed test never leaves a run waiting.
class EngineGate {
public:
  ~EngineGate() { Open(); }
  void Open();
  // MissingEngine, each once the gate is open.
  EngineFactory Factory();
  int started() const { return *started_; }

private:
  std::promise<void> open_;
  std::shared_future<void> opened_ = open_.get_future().share();
  bool is_open_ = false;
  std::shared_ptr<std::atomic<int>> started_ = std::make_shared<std::atomic<int>>(0);
};

class WindowCommandsTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // A file of the scratch folder (UTF-8 name), made; its full path.
  std::string MakeFile(const std::string &name);
  std::unique_ptr<MainWindowCommands> Make(EngineFactory engine = {});
  // Both sources chosen through the dialog, as a user does.
  void ChooseBoth(MainWindowCommands &commands);

  std::filesystem::path folder_;
  FakeOpenDialog dialog_;
  FakeMessages messages_;
  FakeShell shell_;
  FakeWindow window_;
  trevallo::FixedChartRunFields fields_{trevallo::ChartRunSettings{}};
};

} // namespace trevallo::ui::testing
