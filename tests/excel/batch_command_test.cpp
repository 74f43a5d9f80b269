// trevallo-batch.exe and its engines: the embedded one when "Excel.Application" cannot be created,
// Excel (here the recording test server) when it can, the result saved through Excel's SaveAs,
// the pictures and the report drawn by Excel; on the embedded engine the pictures drawn by the
// Windows painter.
#include <gtest/gtest.h>

#include <windows.h>
// GDI+ after windows.h, which it needs.
#include <gdiplus.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "excel/excel_batch.h"
#include "excel_run_fixture.h"
#include "server/test_server_ids.h"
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

// ---- Pictures and the report, drawn by Excel ----

// The test server writes "placeholder <what>" where Excel would write the picture or the PDF.
std::string Placeholder(const std::string &what) { return "placeholder " + what + "\n"; }

// The temporary name beside a final one, which holds a process id and numbers of the moment,
// written as "<staged NAME>".
std::string WithoutStagedNumbers(const std::string &call) {
  static const std::regex staged(R"(\\\.([^\\]+)\.trevallo-[0-9]+-[0-9]+-[0-9]+\.tmp)");
  return std::regex_replace(call, staged, "\\<staged $1>");
}

const std::string kData = "扬压力.xls";

std::vector<std::string> PictureCalls(const std::string &folder,
                                      const std::vector<std::string> &charts, size_t drawn) {
  std::vector<std::string> calls = {"Workbook(" + kData + ").Charts get",
                                    "Charts(" + kData + ").Count get"};
  for (size_t i = 0; i < charts.size(); ++i) {
    const std::string chart = "Chart(" + kData + "!" + charts[i] + ")";
    calls.push_back("Workbook(" + kData + ").Charts get");
    calls.push_back("Charts(" + kData + ").Item get I4:" + std::to_string(i + 1));
    calls.push_back(chart + ".Name get");
    if (i >= drawn) break;
    calls.push_back(chart + ".Export call Filename:=BSTR:" + folder + "\\<staged " + charts[i] +
                    ".png>, FilterName:=BSTR:PNG");
  }
  return calls;
}

std::vector<std::string> ReportCalls(const std::string &report) {
  const std::string name = Utf8FromPath(PathFromUtf8(report).filename());
  const std::string folder = Utf8FromPath(PathFromUtf8(report).parent_path());
  return {
      "Workbook(" + kData + ").ActiveSheet get",
      "Workbook(" + kData + ").Charts get",
      "Charts(" + kData + ").Select call",
      "Workbook(" + kData + ").ActiveSheet get",
      "Chart(" + kData + "!EX1图).ExportAsFixedFormat call Type:=I4:0, Filename:=BSTR:" + folder +
          "\\<staged " + name + ">, OpenAfterPublish:=BOOL:false",
      // The group undone: the chart active after the run alone selected again.
      "Chart(" + kData + "!EX3图).Select call",
  };
}

struct DrawingCase {
  const char *name;
  bool pictures, report;
  const char *data_sheets = kDataSheets;
  std::vector<std::string> charts = {"EX1图", "EX2图", "EX3图"};
  size_t drawn = 3;                   // charts whose Export is called
  const char *failing = nullptr;      // Chart.Export fails once with this description
  size_t folder_padding = 0;          // characters added to the pictures' folder's name
  const char *refused_file = nullptr; // the picture the message names; null: all written
  const char *message = nullptr;      // what the message says of it
};

void PrintTo(const DrawingCase &c, std::ostream *out) { *out << c.name; }

class BatchCommandDrawsOnExcel : public ::testing::TestWithParam<DrawingCase> {};

// The run's calls, the result saved, then what was asked for drawn by Excel into staged names and
// put in place; a picture refused or failing is told with its file named, the result saved
// all the same, and no picture, report or temporary file left behind.
TEST_P(BatchCommandDrawsOnExcel, CallForCallAndNothingHalfWritten) {
  const DrawingCase &c = GetParam();
  TestServer server(ServerMode::OutOfProcess);
  server.DefineWorkbook(kDataPath, c.data_sheets);
  server.DefineWorkbook(kTemplatePath, kTemplateSheets);
  if (c.failing) server.FailNext("Chart.Export", c.failing);
  Scratch folder;
  const std::string pictures = folder.Path("图片" + std::string(c.folder_padding, 'p'));
  const std::string report = folder.Path("报告.pdf");
  const std::string output = "C:\\结果\\扬压力图.xlsx";
  std::vector<std::string> arguments = {"--engine",       "excel",   "--template", kTemplatePath,
                                        "--data",         kDataPath, "--output",   output,
                                        "--start-number", "5"};
  if (c.pictures) arguments.insert(arguments.end(), {"--images", pictures});
  if (c.report) arguments.insert(arguments.end(), {"--report", report});
  const Outcome o = RunBatchCommand(folder, arguments);

  const std::vector<RecordedCall> traffic = ParseTraffic(server.Log());
  ExpectWellFormedCalls(traffic);
  std::vector<std::string> calls;
  for (const std::string &call : Invocations(traffic))
    calls.push_back(WithoutStagedNumbers(call));
  const std::string save =
      "Workbook(" + kData + ").SaveAs call Filename:=BSTR:" + output + ", FileFormat:=I4:51";
  const auto saved = std::find(calls.begin(), calls.end(), save);
  ASSERT_NE(saved, calls.end()) << "the result was not saved\n" << o.err;
  if (c.data_sheets == kDataSheets) {
    std::vector<std::string> run(calls.begin(), saved + 1);
    ExpectSameCalls(run, ExpectedRunAndSave(output, 51));
  }
  std::vector<std::string> expected;
  if (c.pictures) expected = PictureCalls(pictures, c.charts, c.drawn);
  if (c.report && !c.refused_file) {
    const auto more = ReportCalls(report);
    expected.insert(expected.end(), more.begin(), more.end());
  }
  ExpectSameCalls(std::vector<std::string>(saved + 1, calls.end()), expected);

  const auto files = [](const std::string &in) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto &entry : std::filesystem::directory_iterator(PathFromUtf8(in), ignored))
      names.push_back(Utf8FromPath(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
  };
  if (!c.refused_file) {
    EXPECT_EQ(o.exit_code, 0u) << o.err;
    EXPECT_TRUE(Contains(o.out, kClosingLine)) << o.out;
    if (c.pictures) {
      std::vector<std::string> names;
      for (const std::string &chart : c.charts) {
        names.push_back(chart + ".png");
        EXPECT_EQ(ReadAll(pictures + "\\" + chart + ".png"), Placeholder("PNG of " + chart));
      }
      EXPECT_EQ(files(pictures), names);
    }
    if (c.report) {
      EXPECT_EQ(ReadAll(report), Placeholder("PDF of Charts(" + kData + ")"));
    }
  } else {
    EXPECT_EQ(o.exit_code, 1u) << o.err;
    EXPECT_FALSE(Contains(o.out, kClosingLine)) << o.out;
    EXPECT_TRUE(Contains(o.err, pictures + "\\" + c.refused_file)) << o.err;
    EXPECT_TRUE(Contains(o.err, c.message)) << o.err;
    EXPECT_TRUE(Contains(o.err, "结果已保存到 " + output + "，图片与报告都没有写出")) << o.err;
    EXPECT_EQ(files(pictures), std::vector<std::string>{});
    EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(report)));
  }
  // Beside the pictures' folder: the output streams the test caught, nothing of the run's.
  std::vector<std::string> beside = files(folder.Path(""));
  beside.erase(
      std::remove(beside.begin(), beside.end(), Utf8FromPath(PathFromUtf8(pictures).filename())),
      beside.end());
  beside.erase(std::remove(beside.begin(), beside.end(), "报告.pdf"), beside.end());
  EXPECT_EQ(beside, (std::vector<std::string>{"stderr.txt", "stdout.txt"}));
}

DrawingCase PicturesOnly() { return {"PicturesOnly", true, false}; }
DrawingCase ReportOnly() { return {"ReportOnly", false, true}; }
DrawingCase Both() { return {"PicturesAndReport", true, true}; }
DrawingCase FailingExport() {
  DrawingCase c{"FailingExport", true, true};
  c.drawn = 1;
  c.charts = {"EX1图"};
  c.failing = "图形筛选器出错";
  c.refused_file = "EX1图.png";
  c.message = "Excel 未能写出图片";
  return c;
}
DrawingCase ExportAnswersFalse() {
  DrawingCase c = FailingExport();
  c.name = "ExportAnswersFalse";
  c.failing = testserver::kAnswersFalse;
  c.message = "Excel 的图形筛选器没有写出文件";
  return c;
}
DrawingCase ForbiddenName() {
  DrawingCase c{"ForbiddenName", true, true};
  c.data_sheets = "W:EX1:0,10,3.5|W:a<b:1,2";
  c.charts = {"EX1图", "a<b图"};
  c.drawn = 1;
  c.refused_file = "a<b图.png";
  c.message = "Windows 的文件名不能含有字符 <";
  return c;
}
DrawingCase PathTooLong() {
  DrawingCase c{"PathTooLong", true, false};
  c.charts = {"EX1图"};
  c.drawn = 0;
  c.folder_padding = 190; // the folder itself can be made; its pictures' temporary names cannot
  c.refused_file = "EX1图.png";
  c.message = "路径过长";
  return c;
}

INSTANTIATE_TEST_SUITE_P(Cases, BatchCommandDrawsOnExcel,
                         ::testing::Values(PicturesOnly(), ReportOnly(), Both(), FailingExport(),
                                           ExportAnswersFalse(), ForbiddenName(), PathTooLong()),
                         [](const auto &info) { return std::string(info.param.name); });

// A PNG's pixels, read with GDI+ (which every Windows has): independent of the painter's writer.
struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint32_t> argb;
};
Pixels ReadPng(const std::string &path) {
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput input;
  Pixels pixels;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return pixels;
  {
    Gdiplus::Bitmap bitmap(Utf16(path).c_str());
    if (bitmap.GetLastStatus() == Gdiplus::Ok) {
      pixels.width = static_cast<int>(bitmap.GetWidth());
      pixels.height = static_cast<int>(bitmap.GetHeight());
      for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
          Gdiplus::Color color;
          bitmap.GetPixel(x, y, &color);
          pixels.argb.push_back(color.GetValue());
        }
      }
    }
  }
  Gdiplus::GdiplusShutdown(token);
  return pixels;
}

bool Close(std::uint32_t argb, std::uint32_t rgb) {
  for (int shift : {16, 8, 0}) {
    const int d =
        static_cast<int>((argb >> shift) & 0xFF) - static_cast<int>((rgb >> shift) & 0xFF);
    if (d < -24 || d > 24) return false; // antialiased edges aside
  }
  return true;
}

// The pixels of about `rgb` with no white within 3 pixels: a series' line, not its markers'
// borders (the sample's markers are white inside, bordered in the line's colour).
int LinePixelsOfColour(const Pixels &pixels, std::uint32_t rgb) {
  const auto at = [&](int x, int y) {
    return pixels.argb[static_cast<std::size_t>(y * pixels.width + x)] & 0xFFFFFF;
  };
  int count = 0;
  for (int y = 3; y + 3 < pixels.height; ++y) {
    for (int x = 3; x + 3 < pixels.width; ++x) {
      if (!Close(at(x, y), rgb)) continue;
      bool white = false;
      for (int dy = -3; dy <= 3 && !white; ++dy)
        for (int dx = -3; dx <= 3 && !white; ++dx)
          white = at(x + dx, y + dy) == 0xFFFFFF;
      if (!white) ++count;
    }
  }
  return count;
}

std::vector<std::string> FilesIn(const std::string &folder) {
  std::vector<std::string> names;
  if (!std::filesystem::exists(PathFromUtf8(folder))) return names;
  for (const auto &entry : std::filesystem::directory_iterator(PathFromUtf8(folder)))
    names.push_back(Utf8FromPath(entry.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

// The embedded engine on Windows draws the pictures with the Windows painter: one PNG per chart
// sheet, named as on Linux, each showing the template's line colour (C00000 in the sample).
TEST(BatchCommandWithoutExcel, TheEmbeddedEngineDrawsOnePngPerChartInTheTemplatesColour) {
  RegisterExcelProgId(nullptr);
  Scratch folder;
  const std::string result = folder.Path("结果.xlsx");
  const std::string pictures = folder.Path("图片");
  const Outcome o =
      RunBatchCommand(folder, {"--engine", "embedded", "--template", kSampleTemplate, "--data",
                               kSampleData, "--output", result, "--images", pictures});
  EXPECT_EQ(o.exit_code, 0u) << o.err;
  EXPECT_TRUE(Contains(o.out, kClosingLine)) << o.out;
  EXPECT_TRUE(std::filesystem::exists(PathFromUtf8(result)));

  std::vector<std::string> expected;
  for (const auto &sheet : workbook::OpenWorkbookFile(kSampleData).sheets)
    expected.push_back(sheet->name + "图.png");
  std::sort(expected.begin(), expected.end());
  ASSERT_EQ(FilesIn(pictures), expected); // nothing staged left behind
  for (const std::string &name : expected) {
    const Pixels pixels = ReadPng(folder.Path("图片/" + name));
    EXPECT_EQ(pixels.width, 1200) << name;
    EXPECT_EQ(pixels.height, 800) << name;
    // A flat line across the plot gives about 700, the markers alone none.
    EXPECT_GT(LinePixelsOfColour(pixels, 0xC00000), 400) << name << ": the series' line colour";
    const auto light = std::count_if(pixels.argb.begin(), pixels.argb.end(),
                                     [](std::uint32_t p) { return Close(p & 0xFFFFFF, 0xFFFFFF); });
    EXPECT_GT(light, pixels.width * pixels.height / 2) << name << ": a light background";
  }
}

// A picture folder that cannot be made costs the pictures only: the result is saved, the
// folder named, nothing staged left behind.
TEST(BatchCommandWithoutExcel, APictureFolderThatCannotBeMadeKeepsTheResult) {
  RegisterExcelProgId(nullptr);
  Scratch folder;
  const std::string result = folder.Path("结果.xlsx");
  const std::string blocker = folder.Path("占用");
  std::ofstream(PathFromUtf8(blocker)) << "a file where the folder would be";
  const std::string pictures = blocker + "/图片";
  const Outcome o =
      RunBatchCommand(folder, {"--engine", "embedded", "--template", kSampleTemplate, "--data",
                               kSampleData, "--output", result, "--images", pictures});
  EXPECT_EQ(o.exit_code, 1u);
  EXPECT_TRUE(Contains(o.err, "无法建立图片文件夹")) << o.err;
  EXPECT_TRUE(Contains(o.err, "结果工作簿已保存")) << o.err;
  EXPECT_TRUE(std::filesystem::exists(PathFromUtf8(result)));
  EXPECT_FALSE(Contains(o.out, kClosingLine)) << o.out;
}

// What the embedded engine cannot do on Windows is refused clearly: a report before anything is
// read; a report when "auto" falls back to it after the result and pictures are written; a size,
// resolution or format of our own as the Excel path refuses them.
TEST(BatchCommandWithoutExcel, WhatTheEmbeddedEngineCannotDrawIsAClearRefusal) {
  RegisterExcelProgId(nullptr);
  Scratch folder;
  const std::string result = folder.Path("结果.xlsx");
  const std::string pictures = folder.Path("图片");
  const std::vector<std::string> run = {"--template", kSampleTemplate, "--data",
                                        kSampleData,  "--output",      result};
  struct Refusal {
    std::vector<std::string> extra;
    std::string message;
  };
  const std::vector<Refusal> refusals = {
      {{"--report", folder.Path("报告.pdf")}, "内置引擎不能写出报告"},
      {{"--images", pictures, "--image-format", "svg"}, "只能是 png 格式"},
      {{"--images", pictures, "--dpi", "150"}, "不能指定 --image-size 或 --dpi"},
      {{"--images", pictures, "--image-size", "800x600"}, "不能指定 --image-size 或 --dpi"}};
  for (const Refusal &refusal : refusals) {
    std::vector<std::string> arguments = {"--engine", "embedded"};
    arguments.insert(arguments.end(), run.begin(), run.end());
    arguments.insert(arguments.end(), refusal.extra.begin(), refusal.extra.end());
    const Outcome asked = RunBatchCommand(folder, arguments);
    EXPECT_EQ(asked.exit_code, 2u) << refusal.message;
    EXPECT_TRUE(Contains(asked.err, refusal.message)) << asked.err;
    EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(result)));
    EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(pictures)));
  }

  std::vector<std::string> arguments = {"--engine", "auto"};
  arguments.insert(arguments.end(), run.begin(), run.end());
  arguments.insert(arguments.end(), {"--report", folder.Path("报告.pdf"), "--images", pictures});
  const Outcome fallen = RunBatchCommand(folder, arguments);
  EXPECT_EQ(fallen.exit_code, 1u);
  EXPECT_TRUE(Contains(fallen.err, "报告没有写出：在 Windows 上报告由 Microsoft Excel 打印"))
      << fallen.err;
  EXPECT_TRUE(std::filesystem::exists(PathFromUtf8(result)));
  EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(folder.Path("报告.pdf"))));
  EXPECT_EQ(FilesIn(pictures).size(), workbook::OpenWorkbookFile(kSampleData).sheets.size());
}

} // namespace
} // namespace trevallo::testing
