// The window's commands through its real buttons and menu items: the source state table with a
// fake Open dialog, every menu item against its button, the run's precondition, the link
// branches with a fake shell, the exit command; and the system Open dialog itself.
#include <windows.h>

#include <commdlg.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ui/publisher_links.h"
#include "ui/source_selection.h"
#include "ui/win32/desktop_shell.h"
#include "ui/win32/system_dialogs.h"
#include "ui/win32/wide_text.h"
#include "window_fixture.h"

namespace trevallo::ui::win32::testing {
namespace {

using ui::testing::kWorkbookHead;

// A scratch folder with a Chinese name, removed at the end.
class ScratchFolder {
public:
  ScratchFolder() {
    folder_ = std::filesystem::temp_directory_path() /
              (L"窗口 测试 " + std::to_wstring(GetCurrentProcessId()) + L"-" +
               std::to_wstring(counter_++));
    std::filesystem::create_directories(folder_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  // A file holding the head of a workbook, which the probe of a chosen file takes.
  std::string File(const std::wstring &name) const {
    std::ofstream(folder_ / name, std::ios::binary) << kWorkbookHead;
    return Utf8((folder_ / name).wstring());
  }
  std::string Missing(const std::wstring &name) const { return Utf8((folder_ / name).wstring()); }
  const std::filesystem::path &path() const { return folder_; }

private:
  static inline int counter_ = 0;
  std::filesystem::path folder_;
};

// Which way a command is given: its button or its menu item, which runs the same body.
enum class Route { Button, Menu };

class CommandsTest : public WindowTest, public ::testing::WithParamInterface<Route> {
protected:
  void Run(const char *button, const char *item) {
    if (GetParam() == Route::Button) {
      ClickButton(button);
    } else {
      ChooseMenuItem(item);
    }
  }
  void ChooseTemplate() { Run("Command5", "xz"); }
  void OpenData() { Run("Command2", "open"); }
  void StartPlotting() { Run("Command1", "draw"); }
  const SourcePaths &paths() { return window_->commands().sources().paths; }

  ScratchFolder files_;
  int engines_started_ = 0;
  EngineFactory CountingEngine() {
    return [this]() -> std::unique_ptr<SpreadsheetEngine> {
      ++engines_started_;
      throw std::runtime_error("no engine in this test");
    };
  }
};

TEST_P(CommandsTest, DataWorkbookBeforeTemplateIsRefused) {
  Open(CountingEngine());
  OpenData();
  EXPECT_EQ(messages_.lines(), std::vector<std::string>({"信息提示|请先打开模版！"}));
  EXPECT_TRUE(dialog_.shown_filters.empty()) << "no dialog";
  EXPECT_TRUE(paths().data_workbook_path.empty());
  EXPECT_TRUE(LogLines().empty());
}

TEST_P(CommandsTest, TheThreeStatesOfTheSourcePaths) {
  Open(CountingEngine());
  const std::string first = files_.File(L"过程线模版.xlt");
  const std::string data = files_.File(L"监测数据 2008.dat"); // any name, through 所有文件
  const std::string second = files_.File(L"另一个模版.xlt");
  dialog_.answers = {first, data, second, data};
  ChooseTemplate();
  EXPECT_EQ(paths().template_path, first);
  OpenData();
  EXPECT_EQ(paths().data_workbook_path, data);
  ChooseTemplate();
  EXPECT_EQ(paths().template_path, second);
  EXPECT_EQ(paths().data_workbook_path, data) << "a new template leaves the data workbook";
  OpenData(); // the same file again: a second identical line
  EXPECT_EQ(dialog_.shown_filters,
            std::vector<std::string>({kTemplateFilter, kDataFilter, kTemplateFilter, kDataFilter}));
  EXPECT_EQ(LogLines(),
            std::vector<std::string>({"打开模版文件：" + first, "打开excel数据文件：" + data,
                                      "打开模版文件：" + second, "打开excel数据文件：" + data}));
  EXPECT_TRUE(messages_.lines().empty());
  // Every probe closed its file: each can be removed at once.
  for (const auto &path : {first, data, second}) {
    EXPECT_TRUE(std::filesystem::remove(WidePath(path))) << path;
  }
}

TEST_P(CommandsTest, CancelAndFailedProbeLeaveThePathsAsTheyWere) {
  Open(CountingEngine());
  const std::string chosen = files_.File(L"模版.xlt");
  const std::string missing = files_.Missing(L"不存在.xls");
  dialog_.answers = {"", chosen, "", missing};
  ChooseTemplate(); // cancelled
  EXPECT_TRUE(paths().template_path.empty());
  ChooseTemplate();
  OpenData(); // cancelled
  OpenData(); // a name that does not open
  EXPECT_EQ(paths().template_path, chosen);
  EXPECT_TRUE(paths().data_workbook_path.empty());
  ASSERT_EQ(messages_.lines().size(), 3u);
  EXPECT_EQ(messages_.lines()[0], "信息提示|未选择文件！");
  EXPECT_EQ(messages_.lines()[1], "信息提示|未选择文件！");
  EXPECT_EQ(messages_.lines()[2].rfind("!无法打开文件|", 0), 0u) << messages_.lines()[2];
  EXPECT_NE(messages_.lines()[2].find(missing), std::string::npos);
  EXPECT_EQ(LogLines(), std::vector<std::string>({"打开模版文件：" + chosen}));
}

TEST_P(CommandsTest, RunWithoutDataWorkbookShowsItsNoticeOnly) {
  Open(CountingEngine());
  StartPlotting();
  dialog_.answers = {files_.File(L"模版.xlt")};
  ChooseTemplate();
  StartPlotting(); // a template alone is not enough
  EXPECT_EQ(messages_.lines(), std::vector<std::string>(
                                   {"信息提示|请先打开数据文件！", "信息提示|请先打开数据文件！"}));
  EXPECT_EQ(engines_started_, 0) << "no spreadsheet application started";
  EXPECT_EQ(LogLines().size(), 1u);
  EXPECT_FALSE(window_->commands().running());
}

INSTANTIATE_TEST_SUITE_P(Routes, CommandsTest, ::testing::Values(Route::Button, Route::Menu),
                         [](const auto &info) {
                           return info.param == Route::Button ? "Button" : "MenuItem";
                         });

struct LinkCase {
  const char *item;
  std::int32_t shell_result;
  bool error_shown;
};

class LinkTest : public WindowTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkTest, ShellResultDecidesTheBrowserError) {
  Open();
  shell_.result = GetParam().shell_result;
  ChooseMenuItem(GetParam().item);
  const Command command = std::string(GetParam().item) == "jc"       ? Command::LinkTutorial
                          : std::string(GetParam().item) == "onhelp" ? Command::LinkForum
                                                                     : Command::LinkHome;
  EXPECT_EQ(shell_.addresses, std::vector<std::string>({LinkAddress(command)}));
  if (GetParam().error_shown) {
    EXPECT_EQ(messages_.lines(),
              std::vector<std::string>(
                  {"!错误：|调用浏览器错误！无法打开网页：\n" + LinkAddress(command)}));
  } else {
    EXPECT_TRUE(messages_.lines().empty());
  }
  EXPECT_TRUE(LogLines().empty());
  EXPECT_TRUE(IsWindow(window_->hwnd()));
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkTest,
    ::testing::Values(LinkCase{"jc", 32, true}, LinkCase{"jc", 33, false},
                      LinkCase{"onhelp", 32, true}, LinkCase{"onhelp", 33, false},
                      LinkCase{"intro", 0, true}, LinkCase{"intro", 33, false}),
    [](const auto &info) {
      return std::string(info.param.item) + "_" + std::to_string(info.param.shell_result);
    });

TEST(LinkAddresses, AreThePublisherPagesInNarrowText) {
  EXPECT_EQ(LinkAddress(Command::LinkTutorial), PublisherSite() + "/bbs/read.php?tid=666");
  EXPECT_EQ(LinkAddress(Command::LinkForum), PublisherSite() + "/bbs/thread.php?fid=32");
  EXPECT_EQ(LinkAddress(Command::LinkHome), PublisherSite());
  EXPECT_EQ(AnsiText(PublisherSite()), PublisherSite()) << "an address is ASCII either way";
}

TEST_F(WindowTest, ExitClosesTheWindowWithoutAQuestion) {
  Open();
  dialog_.answers = {};
  ChooseMenuItem("tc");
  EXPECT_FALSE(IsWindow(window_->hwnd()));
  MSG quit;
  EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the loop ends";
  EXPECT_TRUE(messages_.lines().empty());
}

TEST(SystemFilter, PairsOfTextsEndingInTwoNuls) {
  using namespace std::string_literals;
  EXPECT_EQ(SystemFilter("EXCEL模版文件|*.xlt|所有文件 (*.*)|*.*"),
            L"EXCEL模版文件\0*.xlt\0所有文件 (*.*)\0*.*\0\0"s);
  EXPECT_EQ(SystemFilter("表格|*.xls;*.xlsx"), L"表格\0*.xls;*.xlsx\0\0"s);
  EXPECT_THROW(SystemFilter("EXCEL文件|*.xls|所有文件"), std::invalid_argument);
}

// The real Open dialog, answered by a helper thread as a user would: a name typed and OK, then a
// second use that starts in the folder of the first, then Cancel.
TEST(OpenDialog, ChoosesKeepsItsFolderAndCancelLeavesTheNameEmpty) {
  ScratchFolder folder;
  const std::string file = folder.File(L"扬压力 数据.xls");
  OpenFileDialog open_dialog;
  open_dialog.SetFilter(kDataFilter);

  std::atomic<bool> stop{false};
  std::wstring seen_folder;
  auto answer = [&](bool choose) {
    return std::thread([&, choose] {
      for (int i = 0; i < 2000 && !stop; ++i) {
        HWND dialog = FindWindowW(L"#32770", nullptr);
        if (dialog && IsWindowVisible(dialog)) {
          wchar_t current[MAX_PATH] = {};
          SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(current));
          seen_folder = current;
          if (choose) {
            SendMessageW(dialog, CDM_SETCONTROLTEXT, 0x47C /*cmb13*/,
                         reinterpret_cast<LPARAM>(WidePath(file).c_str()));
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
          } else {
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
          }
          return;
        }
        Sleep(10);
      }
    });
  };
  std::thread helper = answer(true);
  open_dialog.ShowOpen();
  helper.join();
  EXPECT_EQ(open_dialog.FileName(), file);

  helper = answer(false);
  open_dialog.ShowOpen();
  helper.join();
  EXPECT_EQ(std::filesystem::path(seen_folder), folder.path()) << "starts where it was last used";
  EXPECT_EQ(open_dialog.FileName(), "") << "a cancel is not the earlier choice";
  stop = true;
}

} // namespace
} // namespace trevallo::ui::win32::testing
