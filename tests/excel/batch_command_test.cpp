// trevallo-batch.exe and its engines: the embedded one when "Excel.Application" cannot be created,
// Excel (here the recording test server) when it can, the result saved through Excel's SaveAs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "excel/excel_batch.h"
#include "excel_run_fixture.h"
#include "workbook/embedded_engine.h"
#include "workbook/workbook_file.h"

namespace trevallo::testing {
namespace {

using workbook::PathFromUtf8;
using workbook::Utf8FromPath;

std::wstring Utf16(const std::string &utf8) { return PathFromUtf8(utf8).wstring(); }

std::filesystem::path ProgramFolder() {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::filesystem::path(std::wstring(path, n)).parent_path();
}

// A fresh folder with a Chinese name, removed at the end.
class Scratch {
public:
  Scratch()
      : root_(std::filesystem::temp_directory_path() /
              PathFromUtf8("trevallo-批处理-" + std::to_string(GetCurrentProcessId()) + "-" +
                           std::to_string(GetTickCount()))) {
    std::filesystem::create_directories(root_);
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  std::string Path(const std::string &name) const {
    return Utf8FromPath(root_ / PathFromUtf8(name));
  }

private:
  std::filesystem::path root_;
};

std::string ReadAll(const std::string &path) {
  std::ifstream in(PathFromUtf8(path), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Outcome {
  DWORD exit_code = 0;
  std::string out, err;
};

// Runs trevallo-batch.exe with `arguments` in `folder`, its output streams caught in files there.
Outcome RunBatchCommand(const Scratch &folder, const std::vector<std::string> &arguments) {
  const std::wstring program = (ProgramFolder() / ".." / "app" / "trevallo-batch.exe").wstring();
  std::wstring command = L"\"" + program + L"\"";
  for (const std::string &argument : arguments)
    command += L" \"" + Utf16(argument) + L"\"";

  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const auto create = [&](const std::string &name) {
    return CreateFileW(Utf16(folder.Path(name)).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  HANDLE out = create("stdout.txt"), err = create("stderr.txt");
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  const std::wstring current = Utf16(folder.Path(""));
  const BOOL started = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0,
                                      nullptr, current.c_str(), &startup, &process);
  CloseHandle(out);
  CloseHandle(err);
  Outcome outcome;
  if (!started) {
    ADD_FAILURE() << "cannot start trevallo-batch.exe: " << GetLastError();
    outcome.exit_code = static_cast<DWORD>(-1);
    return outcome;
  }
  if (WaitForSingleObject(process.hProcess, 120000) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 99);
    ADD_FAILURE() << "trevallo-batch.exe did not end";
  }
  GetExitCodeProcess(process.hProcess, &outcome.exit_code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  outcome.out = ReadAll(folder.Path("stdout.txt"));
  outcome.err = ReadAll(folder.Path("stderr.txt"));
  return outcome;
}

bool Contains(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

const std::string kSampleTemplate = std::string(TREVALLO_SOURCE_DIR) + "/samples/template.xltx";
const std::string kSampleData = std::string(TREVALLO_SOURCE_DIR) + "/samples/data.xlsx";

TEST(BatchCommandWithoutExcel, AutoRunsTheEmbeddedEngineOnTheSamplesAndSaysSo) {
  RegisterExcelProgId(nullptr);
  Scratch folder;
  const std::string result = folder.Path("扬压力过程线.xlsx");
  const Outcome o = RunBatchCommand(folder, {"--engine", "auto", "--template", kSampleTemplate,
                                             "--data", kSampleData, "--output", result});
  EXPECT_EQ(o.exit_code, 0u) << o.err;
  EXPECT_TRUE(Contains(o.err, "使用内置引擎绘图")) << o.err;
  EXPECT_TRUE(Contains(o.err, "\"Excel.Application\" 未注册")) << o.err;
  EXPECT_TRUE(Contains(o.out, kClosingLine)) << o.out;

  // One chart sheet, named after it, before every worksheet of the data workbook.
  const workbook::Document data = workbook::OpenWorkbookFile(kSampleData);
  const workbook::Document saved = workbook::OpenWorkbookFile(result);
  std::vector<std::string> expected;
  for (const auto &sheet : data.sheets) {
    expected.push_back(sheet->name + "图");
    expected.push_back(sheet->name);
  }
  std::vector<std::string> names;
  for (const auto &sheet : saved.sheets)
    names.push_back(sheet->name);
  EXPECT_FALSE(data.sheets.empty());
  EXPECT_EQ(names, expected);
}

TEST(BatchCommandWithoutExcel, ExcelAskedForFailsWithoutAResult) {
  RegisterExcelProgId(nullptr);
  Scratch folder;
  const std::string result = folder.Path("结果.xlsx");
  const Outcome o = RunBatchCommand(folder, {"--engine=excel", "--template", kSampleTemplate,
                                             "--data", kSampleData, "--output", result});
  EXPECT_EQ(o.exit_code, 1u);
  EXPECT_TRUE(Contains(o.err, "无法启动 Microsoft Excel")) << o.err;
  EXPECT_FALSE(Contains(o.err, "使用内置引擎绘图")) << o.err;
  EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(result)));
}

// The example run's calls, then the data workbook saved where the command was told.
std::vector<std::string> ExpectedRunAndSave(const std::string &output, int format) {
  auto calls = ExpectedExampleRun();
  calls.push_back("Workbook(扬压力.xls).SaveAs call Filename:=BSTR:" + output +
                  ", FileFormat:=I4:" + std::to_string(format));
  return calls;
}

class BatchCommandOnExcel : public ::testing::TestWithParam<const char *> {};

TEST_P(BatchCommandOnExcel, DrivesExcelAndSavesThroughIt) {
  // Out of process: the command is a process of its own, as with the real Excel.
  TestServer server(ServerMode::OutOfProcess);
  server.DefineWorkbook(kDataPath, kDataSheets);
  server.DefineWorkbook(kTemplatePath, kTemplateSheets);
  Scratch folder;
  const std::string output = "C:\\结果\\扬压力图.xlsx";
  const Outcome o =
      RunBatchCommand(folder, {"--engine", GetParam(), "--template", kTemplatePath, "--data",
                               kDataPath, "--output", output, "--start-number", "5"});
  EXPECT_EQ(o.exit_code, 0u) << o.err;
  EXPECT_TRUE(Contains(o.err, "使用 Microsoft Excel 绘图")) << o.err;
  EXPECT_FALSE(Contains(o.err, "内置引擎")) << o.err;
  EXPECT_TRUE(Contains(o.out, kClosingLine)) << o.out;
  ExpectSameCalls(Invocations(ParseTraffic(server.Log())), ExpectedRunAndSave(output, 51));
}

// With --stats-sheet Excel adds the sheet after the charts (its calls:
// stats_sheet_traffic_test.cpp) and saves the workbook with it.
TEST_P(BatchCommandOnExcel, AddsTheStatsSheetBeforeSaving) {
  TestServer server(ServerMode::OutOfProcess);
  server.DefineWorkbook(kDataPath, kDataSheets);
  server.DefineWorkbook(kTemplatePath, kTemplateSheets);
  Scratch folder;
  const Outcome o =
      RunBatchCommand(folder, {"--engine", GetParam(), "--template", kTemplatePath, "--data",
                               kDataPath, "--output", "C:\\结果\\扬压力图.xlsx", "--stats-sheet"});
  EXPECT_EQ(o.exit_code, 0u) << o.err;
  EXPECT_TRUE(Contains(o.err, "使用 Microsoft Excel 绘图")) << o.err;
  const auto calls = Invocations(ParseTraffic(server.Log()));
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2], "Window.FreezePanes put BOOL:true");
  EXPECT_TRUE(Contains(calls.back(), "SaveAs")) << calls.back();
  EXPECT_EQ(server.SheetOrder(kDataPath), "EX1图|EX1|EX2图|EX2|EX3图|EX3|特征值统计");
}

INSTANTIATE_TEST_SUITE_P(Engines, BatchCommandOnExcel, ::testing::Values("excel", "auto"),
                         [](const auto &info) { return std::string(info.param); });

class ExcelBatchSaving : public ::testing::Test {
protected:
  void SetUp() override {
    server_ = std::make_unique<TestServer>(ServerMode::InProcess);
    server_->DefineWorkbook(kDataPath, kDataSheets);
    server_->DefineWorkbook(kTemplatePath, kTemplateSheets);
  }
  // The example run on `excel`, handing back its data workbook.
  std::unique_ptr<Workbook> Run(ExcelBatch &excel) {
    FixedChartRunFields fields(ExampleSettings());
    std::unique_ptr<Workbook> data;
    EXPECT_EQ(RunBatch(SourcePaths{kTemplatePath, kDataPath}, fields, excel.Factory(), {}, &data),
              kClosingLine);
    return data;
  }
  std::unique_ptr<TestServer> server_;
};

TEST_F(ExcelBatchSaving, AMacroEnabledNameKeepsTheMacros) {
  ExcelBatch excel;
  auto data = Run(excel);
  ASSERT_TRUE(data);
  ExcelBatch::SaveAs(*data, "C:\\结果\\扬压力图.XLSM");
  ExpectSameCalls(Invocations(ParseTraffic(server_->Log())),
                  ExpectedRunAndSave("C:\\结果\\扬压力图.XLSM", 52));
}

TEST_F(ExcelBatchSaving, RefusesWithoutACallWhatItCannotSave) {
  ExcelBatch excel;
  auto data = Run(excel);
  ASSERT_TRUE(data);
  const size_t calls = Invocations(ParseTraffic(server_->Log())).size();
  // Only the two formats of a workbook package; only a workbook of Excel's.
  EXPECT_THROW(ExcelBatch::SaveAs(*data, "C:\\结果\\扬压力图.xls"), AutomationError);
  EXPECT_THROW(ExcelBatch::SaveAs(*data, "C:\\结果\\扬压力图"), AutomationError);
  workbook::EmbeddedApplication embedded;
  auto other = embedded.OpenWorkbook(kSampleData);
  EXPECT_THROW(ExcelBatch::SaveAs(*other, "C:\\结果\\扬压力图.xlsx"), AutomationError);
  EXPECT_EQ(Invocations(ParseTraffic(server_->Log())).size(), calls);
}

} // namespace
} // namespace trevallo::testing
