// The Win32 window's side of choosing files and of its dialogs: files dropped on it are chosen
// as if picked (the template first), Enter on a focused button presses it, a file that holds no
// workbook or does not exist is refused when chosen, and a message box shows its whole title.
#include <windows.h>

#include <commdlg.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ui/message_box_width.h"
#include "ui/source_selection.h"
#include "ui/win32/desktop_shell.h"
#include "ui/win32/system_dialogs.h"
#include "ui/win32/wide_text.h"
#include "window_fixture.h"

namespace trevallo::ui::win32::testing {
namespace {

using ui::testing::kWorkbookHead;

class WindowFilesTest : public WindowTest {
protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              (L"窗口 文件 " + std::to_wstring(GetCurrentProcessId()) + L"-" +
               Wide(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    WindowTest::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  std::string File(const std::wstring &name, std::string_view bytes = kWorkbookHead) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
    return Utf8((folder_ / name).wstring());
  }
  const SourcePaths &paths() { return window_->commands().sources().paths; }

  // What the shell sends a window when files are let go over it.
  void Drop(const std::vector<std::string> &files) {
    std::wstring names;
    for (const auto &file : files)
      names += Wide(file) + L'\0';
    names += L'\0';
    const size_t bytes = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GHND, bytes);
    auto *drop = static_cast<DROPFILES *>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::memcpy(reinterpret_cast<char *>(drop) + sizeof(DROPFILES), names.data(),
                names.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    SendMessageW(window_->hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
  }

  std::filesystem::path folder_;
};

TEST_F(WindowFilesTest, TheWindowTakesDroppedFilesForItsControls) {
  Open();
  EXPECT_TRUE(GetWindowLongPtrW(window_->hwnd(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  // No field takes them itself: a drop on one reaches the window.
  for (const char *field : {"Text1", "Text2", "List1"}) {
    EXPECT_FALSE(GetWindowLongPtrW(Control(field), GWL_EXSTYLE) & WS_EX_ACCEPTFILES) << field;
  }
}

TEST_F(WindowFilesTest, DroppedTemplateAndDataWorkbookAreChosenTemplateFirst) {
  Open();
  const std::string data = File(L"监测数据.xlsx");
  const std::string template_path = File(L"过程线模版.xltx");
  const std::string title = Text("Text1");
  Drop({data, template_path});
  EXPECT_EQ(paths().template_path, template_path);
  EXPECT_EQ(paths().data_workbook_path, data);
  EXPECT_EQ(LogLines(), std::vector<std::string>({std::string(kTemplateLogLabel) + template_path,
                                                  std::string(kDataLogLabel) + data}));
  EXPECT_EQ(Text("Text1"), title) << "nothing lands in the title field";
  EXPECT_TRUE(dialog_.shown_filters.empty());
  EXPECT_TRUE(messages_.lines().empty());
}

TEST_F(WindowFilesTest, ADroppedDataWorkbookAloneAsksForTheTemplateFirst) {
  Open();
  Drop({File(L"监测数据.xls")});
  EXPECT_EQ(messages_.lines(), std::vector<std::string>({"信息提示|请先打开模版！"}));
  EXPECT_TRUE(paths().data_workbook_path.empty());
}

TEST_F(WindowFilesTest, EnterOnTheFocusedButtonPressesIt) {
  Open();
  SetFocus(Control("Command5"));
  PostMessageW(Control("Command5"), WM_KEYDOWN, VK_RETURN, 0);
  PostMessageW(Control("Command5"), WM_KEYUP, VK_RETURN, 0);
  ASSERT_TRUE(Serve([&] { return !dialog_.shown_filters.empty(); }, std::chrono::seconds(10)));
  EXPECT_EQ(dialog_.shown_filters, std::vector<std::string>({kTemplateFilter}));
  // Enter in a field presses nothing: no button is the window's default.
  dialog_.shown_filters.clear();
  messages_.shown.clear(); // the cancelled dialog's notice
  SetFocus(Control("Text2"));
  PostMessageW(Control("Text2"), WM_KEYDOWN, VK_RETURN, 0);
  Serve([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_TRUE(dialog_.shown_filters.empty());
  EXPECT_TRUE(messages_.lines().empty());
}

struct ChosenCase {
  const char *name;
  std::string bytes;
  const char *reason;
};

class ChosenDataTest : public WindowFilesTest, public ::testing::WithParamInterface<ChosenCase> {};

// Chosen as the data workbook, a text file or an empty file named .xlsx is refused at once, not
// only when the run opens it.
TEST_P(ChosenDataTest, IsRefusedWhenChosen) {
  Open();
  const std::string template_path = File(L"模版.xltx");
  const std::string data = File(L"数据.xlsx", GetParam().bytes);
  dialog_.answers = {template_path, data};
  ClickButton("Command5");
  ClickButton("Command2");
  EXPECT_TRUE(paths().data_workbook_path.empty());
  ASSERT_EQ(messages_.lines().size(), 1u);
  EXPECT_EQ(messages_.lines()[0], "!无法打开文件|无法打开文件“" + data + "”：" + GetParam().reason);
  EXPECT_EQ(LogLines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, ChosenDataTest,
    ::testing::Values(ChosenCase{"Empty", "", "文件是空的（0 字节），不是 Excel 工作簿"},
                      ChosenCase{
                          "Text", "日期,测值\r\n",
                          "不是 Excel 工作簿（既不是 .xlsx 类的 zip 包，也不是 .xls 复合文档）"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(WindowFilesTest, ATypedNameOfAMissingFileIsNamedInChinese) {
  Open();
  const std::string missing = Utf8((folder_ / L"没有这个文件.xltx").wstring());
  dialog_.answers = {missing};
  ClickButton("Command5");
  EXPECT_EQ(messages_.lines(), std::vector<std::string>({"!无法打开文件|无法打开文件“" + missing +
                                                         "”：文件或文件夹不存在"}));
}

// A file another program holds open (as Excel holds a workbook it shows): said to be in use there.
TEST_F(WindowFilesTest, ADataFileInUseElsewhereIsSaidToBeInUse) {
  Open();
  const std::string template_path = File(L"模版.xltx");
  const std::string data = File(L"数据.xlsx");
  HANDLE held = CreateFileW(Wide(data).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  dialog_.answers = {template_path, data};
  ClickButton("Command5");
  ClickButton("Command2");
  CloseHandle(held);
  EXPECT_EQ(messages_.lines(),
            std::vector<std::string>({"!无法打开文件|无法打开文件“" + data +
                                      "”：文件正被其他程序使用：请先在那个程序中关闭它，再重试"}));
}

// The title's width in the title bar's font, measured here apart from the program.
int CaptionTextWidth(const std::wstring &title) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
  HDC dc = GetDC(nullptr);
  HGDIOBJ before = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, title.c_str(), static_cast<int>(title.size()), &size);
  SelectObject(dc, before);
  ReleaseDC(nullptr, dc);
  DeleteObject(font);
  return size.cx;
}

// A short text under a long title: the real box, found and measured by a helper thread.
TEST(MessageBoxTitle, IsShownWhole) {
  const std::wstring title = L"无法打开文件：数据文件正被其他程序使用，请先在那个程序中关闭它";
  std::atomic<int> width{0};
  std::thread helper([&] {
    for (int i = 0; i < 1000; ++i) {
      HWND box = FindWindowW(L"#32770", title.c_str());
      if (box && IsWindowVisible(box)) {
        Sleep(50); // past its activation, where it is sized
        RECT frame;
        GetWindowRect(box, &frame);
        width = frame.right - frame.left;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return;
      }
      Sleep(10);
    }
  });
  MessageBoxes boxes;
  boxes.Error(Utf8(title), "短");
  helper.join();
  const int needed =
      CaptionTextWidth(title) + GetSystemMetrics(SM_CXSMICON) + GetSystemMetrics(SM_CXSIZE);
  EXPECT_GE(width.load(), needed) << "the box is narrower than its title and buttons";
}

} // namespace
} // namespace trevallo::ui::win32::testing

namespace trevallo::ui::win32::testing {
namespace {

// A URL scheme whose handler ends with `exit_code`, removed at the end.
class SchemeHandler {
public:
  SchemeHandler(const std::wstring &scheme, int exit_code) : key_(scheme) {
    const std::wstring command = L"cmd.exe /c exit " + std::to_wstring(exit_code);
    RegSetKeyValueW(HKEY_CLASSES_ROOT, key_.c_str(), L"URL Protocol", REG_SZ, L"", sizeof(wchar_t));
    RegSetKeyValueW(HKEY_CLASSES_ROOT, (key_ + L"\\shell\\open\\command").c_str(), nullptr, REG_SZ,
                    command.c_str(), static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
  }
  ~SchemeHandler() { RegDeleteTreeW(HKEY_CLASSES_ROOT, key_.c_str()); }

private:
  std::wstring key_;
};

// The shell hands the address to a program that says it failed (as winebrowser does without a
// browser): a failure, so the link's message shows; one that succeeds is a page opened.
TEST(DesktopShellTest, AProgramThatFailsWithTheAddressIsAFailure) {
  const SchemeHandler fails(L"trevallo-test-fails", 3);
  const SchemeHandler opens(L"trevallo-test-opens", 0);
  DesktopShell shell;
  EXPECT_LE(shell.OpenAddress("trevallo-test-fails:page"), 32);
  EXPECT_GT(shell.OpenAddress("trevallo-test-opens:page"), 32);
  EXPECT_LE(shell.OpenAddress("trevallo-test-unknown:page"), 32) << "no program for it";
}

} // namespace
} // namespace trevallo::ui::win32::testing

namespace trevallo::ui::win32::testing {
namespace {

// The real Save dialog, answered by a helper thread: it starts in the folder of the path proposed
// (the data workbook's), and a name typed with its extension comes back as typed.
TEST(SaveDialog, StartsBesideTheDataAndKeepsATypedExtension) {
  const auto folder = std::filesystem::temp_directory_path() /
                      (L"保存 位置 " + std::to_wstring(GetCurrentProcessId()));
  std::filesystem::create_directories(folder);
  const std::wstring typed = (folder / L"结果.xlsx").wstring();
  std::wstring seen_folder;
  std::thread helper([&] {
    for (int i = 0; i < 2000; ++i) {
      HWND dialog = FindWindowW(L"#32770", nullptr);
      if (dialog && IsWindowVisible(dialog)) {
        Sleep(100);
        wchar_t current[MAX_PATH] = {};
        SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(current));
        seen_folder = current;
        SendMessageW(dialog, CDM_SETCONTROLTEXT, 0x47C /*cmb13*/,
                     reinterpret_cast<LPARAM>(L"结果.xlsx"));
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        return;
      }
      Sleep(10);
    }
  });
  SavePrompts prompts;
  const std::string chosen =
      prompts.AskSavePath(Utf8((folder / L"扬压力-图表.xlsx").wstring()), "Excel 工作簿|*.xlsx");
  helper.join();
  EXPECT_EQ(std::filesystem::path(seen_folder), folder);
  EXPECT_EQ(chosen, Utf8(typed));
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

} // namespace
} // namespace trevallo::ui::win32::testing
