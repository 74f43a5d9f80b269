// Whole runs from the window: against the recording test server registered as
// "Excel.Application", whose traffic must be the engine's own sequence for the same files; and with
// nothing registered, on the embedded engine, saved through the Save step into Chinese-named
// folders and read back (the peer check of the saved file runs after this program, see
// tests.cmake).
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>

#include "../excel/excel_run_fixture.h"
#include "../excel/recorded_traffic.h"
#include "../excel/test_server.h"
#include "engine/batch_run.h"
#include "ui/embedded_spreadsheet_engine.h"
#include "ui/win32/spreadsheet_choice.h"
#include "ui/win32/wide_text.h"
#include "window_fixture.h"
#include "workbook/embedded_engine.h"

namespace trevallo::ui::win32::testing {
namespace {

using trevallo::testing::ServerMode;
using trevallo::testing::TestServer;

std::filesystem::path PathOf(const std::string &utf8) { return WidePath(utf8); }

class WindowRunTest : public WindowTest {
protected:
  void ChooseAndStart(const std::string &template_path, const std::string &data_path) {
    dialog_.answers = {template_path, data_path};
    ClickButton(kChooseTemplateButton);
    ClickButton(kOpenDataWorkbookButton);
    ASSERT_EQ(LogLines().size(), 2u) << "both files chosen";
    ClickButton(kStartPlottingButton);
  }
  bool WaitForRun() {
    bool disabled_while_running = false;
    // While the run works the form's controls are off and the stop button shows.
    const bool ended = Serve([&] {
      disabled_while_running |= !IsWindowEnabled(Control(kStartPlottingButton)) &&
                                IsWindowVisible(Control(kStopRunButton)) &&
                                IsWindowEnabled(Control(kStopRunButton));
      return !window_->commands().running();
    });
    if (!disabled_while_running) ADD_FAILURE() << "the window took input during the run";
    return ended;
  }
  std::string Caption() const {
    wchar_t caption[256] = {};
    GetWindowTextW(window_->hwnd(), caption, 256);
    return Utf8(caption);
  }
};

TEST_F(WindowRunTest, ExcelRunSendsTheEnginesSequence) {
  TestServer server(ServerMode::InProcess);
  server.DefineWorkbook(trevallo::testing::kDataPath, trevallo::testing::kDataSheets);
  server.DefineWorkbook(trevallo::testing::kTemplatePath, trevallo::testing::kTemplateSheets);
  // The probes open the files: they exist, with the server's Chinese names.
  for (const char *path : {trevallo::testing::kDataPath, trevallo::testing::kTemplatePath}) {
    std::filesystem::create_directories(PathOf(path).parent_path());
    std::ofstream(PathOf(path), std::ios::binary) << ui::testing::kWorkbookHead;
  }
  Open(); // the program's own choice of application
  SetText("Text2", trevallo::testing::ExampleSettings().start_number);
  ChooseAndStart(trevallo::testing::kTemplatePath, trevallo::testing::kDataPath);
  ASSERT_TRUE(WaitForRun());

  EXPECT_TRUE(messages_.lines().empty()) << messages_.lines().front();
  const auto log = LogLines();
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[2], EngineLogLine(kExcelEngineName));
  EXPECT_EQ(log[3], ChartCountLogLine(3));
  EXPECT_EQ(log[4], trevallo::kClosingLine);
  trevallo::testing::ExpectSameCalls(
      trevallo::testing::Invocations(trevallo::testing::ParseTraffic(server.Log())),
      trevallo::testing::ExpectedExampleRun());
  EXPECT_EQ(server.SheetOrder(trevallo::testing::kDataPath), "EX1图|EX1|EX2图|EX2|EX3图|EX3");
  EXPECT_TRUE(save_.suggested_names.empty()) << "Excel keeps its result: no Save step";
  EXPECT_EQ(Caption(), MainForm().caption);
  EXPECT_TRUE(IsWindowEnabled(window_->hwnd()));
  window_.reset();
  EXPECT_EQ(server.OutstandingReferences(), 0) << "every handle of the run was dropped";
  for (const char *path : {trevallo::testing::kDataPath, trevallo::testing::kTemplatePath}) {
    std::filesystem::remove(PathOf(path));
  }
}

// The result folder, shared with the peer check that follows this program.
std::filesystem::path ResultFolder() {
  return std::filesystem::path(WidePath(TREVALLO_WIN32_RESULT_DIR)) / L"窗口 结果";
}

TEST_F(WindowRunTest, WithoutExcelTheEmbeddedEngineRunsAndTheResultIsSaved) {
  trevallo::testing::RegisterExcelProgId(nullptr);
  const auto sources = std::filesystem::temp_directory_path() / L"监测 资料";
  std::filesystem::create_directories(sources);
  const auto data = sources / L"扬压力.xlsx";
  const auto template_path = sources / L"过程线模版.xltx";
  std::filesystem::copy_file(WidePath(TREVALLO_SOURCE_DIR "/samples/data.xlsx"), data,
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(WidePath(TREVALLO_SOURCE_DIR "/samples/template.xltx"), template_path,
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::create_directories(ResultFolder());
  const auto saved = ResultFolder() / L"扬压力-图表.xlsx";
  std::filesystem::remove(saved);

  Open();
  SetText("Text2", "5");
  SetText("Combo2", "月");
  SetText("Text6", "6");
  // The first Save dialog is cancelled; asked whether to keep the result, the user saves.
  save_.save_paths = {"", Utf8(saved.wstring())};
  save_.answers = {SaveChangesAnswer::Save};
  ChooseAndStart(Utf8(template_path.wstring()), Utf8(data.wstring()));
  ASSERT_TRUE(WaitForRun());

  EXPECT_TRUE(messages_.lines().empty()) << messages_.lines().front();
  const auto log = LogLines();
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log[2], EngineLogLine("内置表格引擎（本机没有 Excel）"));
  EXPECT_EQ(log[3], ChartCountLogLine(4));
  EXPECT_EQ(log[4], trevallo::kClosingLine);
  EXPECT_EQ(log[5], kSavedLogLabel + Utf8(saved.wstring()));
  // Beside the data workbook, and the question names the result, not the data workbook.
  const std::string beside = Utf8((sources / L"扬压力-图表.xlsx").wstring());
  EXPECT_EQ(save_.suggested_names, std::vector<std::string>({beside, beside}));
  EXPECT_EQ(save_.questions, std::vector<std::string>({"是否保留绘图结果？"}));
  ASSERT_TRUE(std::filesystem::exists(saved));
  EXPECT_EQ(save_.offered, std::vector<std::string>({Utf8(saved.wstring())}));
  EXPECT_EQ(shell_.files, std::vector<std::string>({Utf8(saved.wstring())}));

  // Read back by the engine that reads any workbook: the chart sheets before their worksheets.
  trevallo::workbook::EmbeddedApplication reader;
  auto workbook = reader.OpenWorkbook(Utf8(saved.wstring()));
  std::vector<std::string> names;
  for (const auto &sheet : trevallo::workbook::EmbeddedApplication::ResultOf(*workbook).Sheets()) {
    names.push_back(sheet.name);
  }
  EXPECT_EQ(names, std::vector<std::string>({"EX1图", "EX1", "P2-1图", "P2-1", "测点3图", "测点3",
                                             "UP'4 左岸图", "UP'4 左岸"}));
  std::filesystem::remove_all(sources);
}

TEST_F(WindowRunTest, SaveStepLetGoAsksFirst) {
  trevallo::testing::RegisterExcelProgId(nullptr);
  Open();
  const auto sources = std::filesystem::temp_directory_path() / L"监测 资料 2";
  std::filesystem::create_directories(sources);
  const auto data = sources / L"数据.xlsx";
  std::filesystem::copy_file(WidePath(TREVALLO_SOURCE_DIR "/samples/data.xlsx"), data,
                             std::filesystem::copy_options::overwrite_existing);
  const auto template_path = sources / L"模版.xltx";
  std::filesystem::copy_file(WidePath(TREVALLO_SOURCE_DIR "/samples/template.xltx"), template_path,
                             std::filesystem::copy_options::overwrite_existing);
  save_.save_paths = {"", ""}; // cancelled; then the question lets it go
  ChooseAndStart(Utf8(template_path.wstring()), Utf8(data.wstring()));
  ASSERT_TRUE(WaitForRun());
  EXPECT_EQ(save_.questions, std::vector<std::string>({kKeepResultQuestion}));
  EXPECT_TRUE(save_.offered.empty());
  EXPECT_EQ(LogLines().back(), trevallo::kClosingLine);
  EXPECT_TRUE(IsWindowEnabled(window_->hwnd()));
  std::filesystem::remove_all(sources);
}

// While a run works the window stays open when asked to close, and its stop button, clicked as
// a user clicks it, stops the run with nothing saved.
TEST_F(WindowRunTest, TheStopButtonStopsARunThatAClosingKeptGoing) {
  std::promise<void> open;
  std::shared_future<void> gate = open.get_future().share();
  Open([gate]() -> std::unique_ptr<SpreadsheetEngine> {
    gate.wait();
    return MakeEmbeddedSpreadsheetEngine();
  });
  ChooseAndStart(TREVALLO_SOURCE_DIR "/samples/template.xltx",
                 TREVALLO_SOURCE_DIR "/samples/data.xlsx");
  ASSERT_TRUE(window_->commands().running());
  EXPECT_TRUE(IsWindowVisible(Control(kStopRunButton)));
  EXPECT_EQ(Focused(), kStopRunButton);
  SendMessageW(window_->hwnd(), WM_CLOSE, 0, 0);
  ASSERT_TRUE(IsWindow(window_->hwnd())) << "closed while the run works";
  ClickButton(kStopRunButton);
  open.set_value();
  ASSERT_TRUE(WaitForRun());
  EXPECT_EQ(LogLines().back(), trevallo::kRunStoppedNotice);
  EXPECT_TRUE(save_.suggested_names.empty()) << "no Save step";
  EXPECT_TRUE(messages_.lines().empty());
  EXPECT_FALSE(IsWindowVisible(Control(kStopRunButton)));
  EXPECT_EQ(Caption(), MainForm().caption);
}

} // namespace
} // namespace trevallo::ui::win32::testing
