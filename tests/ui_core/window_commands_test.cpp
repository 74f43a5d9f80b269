// The window's commands without any toolkit, as a second view would use them: the Load step, the
// Click dispatch, the probe of a chosen file (also under a Chinese name), and a run whose
// application does not start, with its outcome posted back to the window's thread.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "ui/file_probe.h"
#include "ui/main_window_commands.h"
#include "ui/publisher_links.h"

namespace trevallo::ui {
namespace {

std::string Utf8(const std::filesystem::path &path) {
  const auto text = path.u8string();
  return std::string(reinterpret_cast<const char *>(text.data()), text.size());
}

std::filesystem::path FromUtf8(const std::string &text) {
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t *>(text.data()), text.size()));
}

struct Recorder : ActivityLog,
                  FileOpenDialog,
                  Messages,
                  BrowserPanel,
                  Shell,
                  WindowView,
                  WindowThread {
  // SettingsFields come from the defaults.
  std::vector<std::string> log, messages, navigated, combo_items, events;
  std::deque<std::string> answers;
  std::string filter, name;
  std::mutex posted_mutex;
  std::deque<std::function<void()>> posted;

  void Append(const std::string &line) override { log.push_back(line); }
  void SetFilter(const std::string &f) override { filter = f; }
  void ShowOpen() override {
    name = answers.empty() ? "" : answers.front();
    if (!answers.empty()) answers.pop_front();
  }
  std::string FileName() const override { return name; }
  void Information(const std::string &text) override { messages.push_back("信息提示|" + text); }
  void Error(const std::string &title, const std::string &text) override {
    messages.push_back(title + "|" + text);
  }
  void Navigate(const std::string &address) override { navigated.push_back(address); }
  std::int32_t OpenAddress(const std::string &) override { return 33; }
  bool OpenFile(const std::string &) override { return true; }
  void AddComboItem(const std::string &combo, const std::string &item) override {
    combo_items.push_back(combo + ":" + item);
  }
  void SetRunning(bool running) override { events.push_back(running ? "running" : "idle"); }
  void ShowProgress(int, int) override { events.push_back("progress"); }
  void ShowResult(std::shared_ptr<ResultDocument>) override { events.push_back("result"); }
  void CloseWindow() override { events.push_back("close"); }
  void Post(std::function<void()> task) override {
    std::lock_guard lock(posted_mutex);
    posted.push_back(std::move(task));
  }
  // Runs the posted tasks on this (the window's) thread until `done` or a timeout.
  bool Serve(const std::function<bool()> &done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::function<void()> task;
      {
        std::lock_guard lock(posted_mutex);
        if (!posted.empty()) {
          task = std::move(posted.front());
          posted.pop_front();
        }
      }
      if (task) {
        task();
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
    return true;
  }
};

// An application that is not installed.
class MissingEngine : public SpreadsheetEngine {
public:
  std::string Name() const override { return "Excel"; }
  trevallo::ApplicationFactory Factory() override {
    return []() -> std::unique_ptr<trevallo::Application> {
      throw trevallo::AutomationError("Excel.Application", "没有安装");
    };
  }
  std::shared_ptr<ResultDocument> Result(const trevallo::Workbook &) override {
    throw std::logic_error("no result after a failed run");
  }
};

class WindowCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() /
        ("trevallo-ui-core-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string MakeFile(const std::string &name) {
    const auto path = folder_ / FromUtf8(name);
    std::ofstream(path) << "x";
    return Utf8(path);
  }

  std::filesystem::path folder_;
  Recorder ports_;
  trevallo::FixedChartRunFields fields_{trevallo::ChartRunSettings{}};
  std::unique_ptr<MainWindowCommands> Make() {
    return std::make_unique<MainWindowCommands>(
        WindowPorts{fields_, ports_, ports_, ports_, ports_, ports_, ports_, ports_,
                    [] { return std::make_unique<MissingEngine>(); }});
  }
};

TEST_F(WindowCommandsTest, LoadFillsTheListsAndPointsThePanel) {
  auto commands = Make();
  commands->Form_Load();
  EXPECT_EQ(ports_.combo_items,
            std::vector<std::string>({"Combo2:年", "Combo2:月", "Combo2:日", "Combo3:扬压力(m)",
                                      "Combo3:水平位移(m)", "Combo3:垂直位移(m)"}));
  EXPECT_EQ(ports_.navigated,
            std::vector<std::string>({std::string(TREVALLO_PUBLISHER_SITE) + "/uploads/wy.htm"}));
  EXPECT_TRUE(ports_.log.empty());
}

TEST_F(WindowCommandsTest, EveryClickHandlerByName) {
  auto commands = Make();
  for (const char *name :
       {"Command1", "Command2", "Command5", "xz", "open", "draw", "tc", "jc", "onhelp", "intro"}) {
    EXPECT_NO_THROW(commands->Click(name)) << name;
  }
  for (const char *name : {"List1", "Text1", "wj", "help", "Form1", ""}) {
    EXPECT_THROW(commands->Click(name), std::invalid_argument) << name << " has no Click handler";
  }
}

TEST_F(WindowCommandsTest, ProbeOfAChineseNameAndItsFailures) {
  const std::string file = MakeFile("监测数据 2008.xls");
  EXPECT_NO_THROW(ProbeFile(file));
  std::filesystem::remove(folder_ / FromUtf8("监测数据 2008.xls")); // closed: removable at once
  try {
    ProbeFile(file);
    FAIL() << "a missing file was taken";
  } catch (const ProbeError &e) {
    EXPECT_EQ(e.path(), file);
    EXPECT_FALSE(e.reason().empty());
    EXPECT_NE(std::string(e.what()).find(file), std::string::npos);
  }
  EXPECT_THROW(ProbeFile(Utf8(folder_)), ProbeError) << "a folder is no file to read";
  EXPECT_THROW(ProbeFile(""), ProbeError);
}

TEST_F(WindowCommandsTest, RunWhoseApplicationDoesNotStart) {
  auto commands = Make();
  ports_.answers = {MakeFile("模版.xlt"), MakeFile("数据.xls")};
  commands->Click("Command5");
  commands->Click("Command2");
  ASSERT_EQ(ports_.log.size(), 2u);
  commands->Click("Command1");
  EXPECT_TRUE(commands->running());
  commands->Click("draw"); // refused while the first run works
  ASSERT_TRUE(ports_.Serve([&] { return !commands->running(); }));
  EXPECT_EQ(ports_.events, std::vector<std::string>({"running", "idle"}));
  ASSERT_EQ(ports_.messages.size(), 1u);
  EXPECT_EQ(ports_.messages[0].rfind("绘图失败|", 0), 0u) << ports_.messages[0];
  EXPECT_NE(ports_.messages[0].find("启动电子表格程序"), std::string::npos) << ports_.messages[0];
  EXPECT_NE(ports_.messages[0].find("没有安装"), std::string::npos) << ports_.messages[0];
  EXPECT_EQ(ports_.log.back(), EngineLogLine("Excel"));
  EXPECT_EQ(ports_.log.size(), 3u) << "one engine line, no closing line";
}

TEST_F(WindowCommandsTest, CommandsGoneBeforeTheRunEndsDropItsOutcome) {
  auto commands = Make();
  ports_.answers = {MakeFile("模版.xlt"), MakeFile("数据.xls")};
  commands->Click("Command5");
  commands->Click("Command2");
  commands->Click("Command1");
  commands.reset(); // waits for the worker
  ASSERT_FALSE(ports_.posted.empty());
  while (!ports_.posted.empty()) {
    ports_.posted.front()();
    ports_.posted.pop_front();
  }
  EXPECT_TRUE(ports_.messages.empty());
  EXPECT_EQ(ports_.events, std::vector<std::string>({"running"}));
}

} // namespace
} // namespace trevallo::ui
