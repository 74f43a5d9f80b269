// trevallo-batch: the batch chart run from the command line, on the embedded spreadsheet engine or,
// on Windows, on Microsoft Excel through OLE Automation. Which engine ran is written to the error
// stream before the run; the closing line goes to the output stream.
#ifdef _WIN32
#include <windows.h>

#include <io.h>
#else
#include <unistd.h>
#endif

#include <cctype>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#ifdef TREVALLO_WITH_RENDER
#include <QGuiApplication>

#include "chart_outputs.h"
#endif

#include "command_line.h"
#include "engine/characteristic_values_sheet.h"
#include "path_check.h"
#include "render_options.h"
#include "run_notices.h"
#include "workbook/embedded_engine.h"
#include "workbook/errors.h"
#include "workbook/result_workbook.h"
#include "workbook/workbook_file.h"
#ifdef _WIN32
#include "application_drawn_outputs.h"
#include "embedded_drawn_pictures.h"
#include "excel/excel_batch.h"
#endif

namespace {

using trevallo::workbook::PathFromUtf8;
using trevallo::workbook::Utf8FromPath;

// The template is read once before the data workbook, which may take long to read, so that a
// template that cannot serve is told at once and blamed on the template.
bool TemplateWillDo(const std::string &path) {
  try {
    const trevallo::workbook::Document document = trevallo::workbook::OpenWorkbookFile(path);
    if (auto problem = trevallo::workbook::ChartTemplateProblem(document)) {
      std::cerr << *problem << std::endl;
      return false;
    }
    return true;
  } catch (const trevallo::workbook::FileFormatError &e) {
    std::cerr << e.what() << std::endl;
    return false;
  }
}

using Drawing = trevallo::app::RenderOptions;

#ifdef TREVALLO_WITH_RENDER
// The charts are drawn without a display: Qt's offscreen platform, unless the caller chose one.
std::unique_ptr<QGuiApplication> StartDrawing() {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt's note that it made its own runtime folder is no news for a command-line user.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type == QtWarningMsg && message.startsWith("QStandardPaths:")) return;
    std::cerr << message.toStdString() << std::endl;
  });
  static int argc = 1;
  static char name[] = "trevallo-batch";
  static char *argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

#else
#ifdef _WIN32
// The report is printed by Excel on Windows; the pictures the Windows painter draws.
constexpr const char *kReportNeedsExcel =
    "报告没有写出：在 Windows 上报告由 Microsoft Excel 打印，须用 Excel 引擎"
    "（--engine excel 或 auto，且能创建 \"Excel.Application\"），或在 Linux 上运行";

// Excel resolves names against its own working folder, not ours: it is given full paths (and the
// pictures' names are checked against Windows' longest path as full paths).
std::string FullPath(const std::string &path) {
  return Utf8FromPath(std::filesystem::absolute(PathFromUtf8(path)));
}

// The pictures of the embedded run drawn by the Windows painter into staged files, the result
// saved whatever became of them, then the pictures put in place. False, with the message told,
// when any is not written.
bool SaveWithPictures(const trevallo::workbook::ResultWorkbook &result, Drawing drawing,
                      const std::string &output) {
  trevallo::render::StagedFiles staged;
  std::vector<std::string> warnings;
  std::string failure;
  if (!drawing.images_folder.empty()) {
    drawing.images_folder = FullPath(drawing.images_folder);
    try {
      warnings = trevallo::app::StageEmbeddedPictures(result, drawing, staged);
    } catch (const trevallo::render::OutputError &e) {
      failure = e.what();
    }
  }
  result.SaveAs(output);
  if (failure.empty()) {
    try {
      staged.Commit();
    } catch (const trevallo::render::OutputError &e) {
      failure = e.what();
    }
  }
  for (const std::string &warning : warnings)
    std::cerr << warning << "\n";
  if (failure.empty()) return true;
  std::cerr << failure << "\n结果工作簿已保存：" << output << std::endl;
  return false;
}
#endif
#endif

bool ErrorStreamIsTerminal() {
#ifdef _WIN32
  return ::_isatty(::_fileno(stderr)) != 0;
#else
  return ::isatty(STDERR_FILENO) == 1;
#endif
}

// Shows "图表 i / n" on a terminal, overwriting itself.
class Progress {
public:
  trevallo::RunProgress Callback() {
    return [this](int chart, int total) {
      if (!terminal_) return;
      std::fprintf(stderr, "\r图表 %d / %d", chart, total);
      std::fflush(stderr);
      shown_ = true;
    };
  }
  void End() {
    if (shown_) std::fputs("\n", stderr);
    shown_ = false;
  }

private:
  bool terminal_ = ErrorStreamIsTerminal();
  bool shown_ = false;
};

// The remarks of the run's worksheets, told after the run: the notes with the other notes, the
// warnings on the error stream. A run whose result was written with a worksheet whose chart is
// empty exits with kExitWithWarnings, so that a script can tell.
class Remarks {
public:
  trevallo::RunHooks Hooks(trevallo::RunProgress progress) {
    trevallo::RunHooks hooks;
    hooks.progress = std::move(progress);
    hooks.remark = [this](const trevallo::WorksheetRemark &remark) { remarks_.push_back(remark); };
    return hooks;
  }
  void TellNotes() const {
    for (const auto &remark : remarks_) {
      if (remark.kind == trevallo::WorksheetRemark::Kind::Note) std::cout << remark.text << "\n";
    }
  }
  // The exit code of a run whose result was written.
  int TellWarnings() const {
    int code = 0;
    for (const auto &remark : remarks_) {
      if (remark.kind != trevallo::WorksheetRemark::Kind::Warning) continue;
      std::cerr << "警告：" << remark.text << "\n";
      code = trevallo::app::kExitWithWarnings;
    }
    return code;
  }

private:
  std::vector<trevallo::WorksheetRemark> remarks_;
};

int RunEmbedded(const trevallo::app::BatchOptions &options, const Drawing &render) {
  if (!TemplateWillDo(options.paths.template_path)) return 1;
  trevallo::FixedChartRunFields fields(options.settings);
  trevallo::workbook::EmbeddedApplication engine;
  Progress progress;
  Remarks remarks;
  try {
    // The data workbook is written, never the template, even when no copy made it active.
    std::unique_ptr<trevallo::Workbook> data;
    const std::string closing = trevallo::RunBatchWith(options.paths, fields, engine.Factory(),
                                                       remarks.Hooks(progress.Callback()), &data);
    progress.End();
    const trevallo::workbook::ResultWorkbook result =
        trevallo::workbook::EmbeddedApplication::ResultOf(*data);
    // Saved only when every worksheet got its chart: a workbook read as having fewer worksheets
    // than it holds must not pass for a finished run.
    const std::vector<std::string> missing = result.WorksheetsWithoutChart();
    if (!missing.empty()) {
      std::string names;
      for (const std::string &name : missing)
        names += (names.empty() ? "" : "、") + name;
      std::cerr << "绘图未完成，结果没有保存：工作表 " << names << " 没有得到图表工作表\n";
      return 1;
    }
    // The report's tables are of the worksheets only, read before the stats sheet joins them.
    const std::vector<trevallo::PointCharacteristics> characteristics =
        render.report.empty() ? std::vector<trevallo::PointCharacteristics>{}
                              : trevallo::ReadCharacteristics(*data);
    if (options.stats_sheet) trevallo::AddCharacteristicsSheet(*data);
#ifdef TREVALLO_WITH_RENDER
    // Pictures and report are drawn to temporary files first and put in place after the workbook,
    // so that every output is there only after a complete run.
    trevallo::render::StagedFiles staged;
    trevallo::app::StagedOutputs outputs;
    if (render.Requested())
      outputs = trevallo::app::StageChartOutputs(result, characteristics, render, staged);
    result.SaveAs(options.output);
    // The run's result is kept when only its report or pictures could not be put in place: the
    // run was long.
    try {
      staged.Commit();
    } catch (const trevallo::render::OutputError &e) {
      outputs.report_failure = e.what();
    }
    for (const std::string &warning : outputs.warnings)
      std::cerr << warning << "\n";
    if (!outputs.report_failure.empty()) {
      std::cerr << outputs.report_failure << "\n结果工作簿已保存：" << options.output << std::endl;
      return 1;
    }
#else
    if (!SaveWithPictures(result, render, options.output)) return 1;
#endif
    const auto surveys = trevallo::workbook::SurveyReadings(
        result.document(), trevallo::workbook::ParseA1Area(trevallo::kXValuesAddress),
        trevallo::workbook::ParseA1Area(trevallo::kYValuesAddress));
    for (const std::string &line : trevallo::app::ReadingNotices(surveys))
      std::cout << line << "\n";
    // The output ends in .xlsx or .xlsm, in any case (checked with the command line).
    std::string extension = Utf8FromPath(PathFromUtf8(options.output).extension());
    for (char &c : extension)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (result.HasMacros() && extension != ".xlsm")
      std::cout << trevallo::app::kMacrosDropped << "\n";
    for (const std::string &note : engine.Notes())
      std::cout << note << "\n";
    for (const std::string &loss : result.NotCarriedOver())
      std::cout << "注意：" << loss << "\n";
    remarks.TellNotes();
#ifndef TREVALLO_WITH_RENDER
    // The run and its workbook are complete; a report cannot be written here.
    if (!render.report.empty()) {
      std::cerr << kReportNeedsExcel << std::endl;
      return 1;
    }
#endif
    std::cout << closing << std::endl;
    return remarks.TellWarnings();
  } catch (const trevallo::BatchRunError &e) {
    progress.End();
    // What the template did not carry over often explains the failure.
    for (const std::string &note : engine.Notes())
      std::cerr << note << "\n";
    std::cerr << trevallo::UserMessage(e) << std::endl;
    return 1;
  } catch (const std::exception &e) {
    progress.End();
    for (const std::string &note : engine.Notes())
      std::cerr << note << "\n";
    std::cerr << e.what() << std::endl;
    return 1;
  }
}

#ifdef _WIN32
// Excel draws the pictures and the report into staged files after the result is saved, so that a
// picture that cannot be written costs the pictures only. False, with the message told, when any
// is not written.
bool WriteExcelDrawings(trevallo::Workbook &data, Drawing drawing, const std::string &output) {
  if (!drawing.images_folder.empty()) drawing.images_folder = FullPath(drawing.images_folder);
  if (!drawing.report.empty()) drawing.report = FullPath(drawing.report);
  bool committing = false;
  try {
    trevallo::render::StagedFiles staged;
    trevallo::app::StageApplicationDrawnOutputs(data, drawing, staged);
    committing = true;
    staged.Commit();
    return true;
  } catch (const trevallo::render::OutputError &e) {
    std::cerr << e.what() << "\n";
  } catch (const trevallo::AutomationError &e) {
    std::cerr << "Excel 未能列出图表工作表：" << e.message() << "\n";
  }
  std::cerr << "结果已保存到 " << output << "，"
            << (committing ? "其余的图片与报告没有写出" : "图片与报告都没有写出") << std::endl;
  return false;
}

int RunExcel(trevallo::ExcelBatch &excel, trevallo::app::BatchOptions options,
             const Drawing &drawing) {
  options.paths.template_path = FullPath(options.paths.template_path);
  options.paths.data_workbook_path = FullPath(options.paths.data_workbook_path);
  const std::string output = FullPath(options.output);
  trevallo::FixedChartRunFields fields(options.settings);
  Progress progress;
  Remarks remarks;
  try {
    std::unique_ptr<trevallo::Workbook> data;
    const std::string closing = trevallo::RunBatchWith(options.paths, fields, excel.Factory(),
                                                       remarks.Hooks(progress.Callback()), &data);
    progress.End();
    if (options.stats_sheet) trevallo::AddCharacteristicsSheet(*data);
    trevallo::ExcelBatch::SaveAs(*data, output);
    remarks.TellNotes();
    if (drawing.Requested() && !WriteExcelDrawings(*data, drawing, output)) return 1;
    std::cout << closing << std::endl;
    return remarks.TellWarnings();
  } catch (const trevallo::BatchRunError &e) {
    progress.End();
    std::cerr << trevallo::UserMessage(e) << std::endl;
    return 1;
  } catch (const std::exception &e) {
    progress.End();
    std::cerr << e.what() << std::endl;
    return 1;
  }
}
#endif

// Picks the engine, says which, runs.
int Run(const trevallo::app::BatchOptions &options, const Drawing &render) {
  using trevallo::app::EngineChoice;
#ifdef _WIN32
  if (options.engine != EngineChoice::Embedded) {
    std::optional<trevallo::ExcelBatch> excel;
    try {
      excel.emplace();
    } catch (const trevallo::AutomationError &e) {
      if (options.engine == EngineChoice::Excel) {
        std::cerr << "trevallo-batch：无法启动 Microsoft Excel：" << e.what() << std::endl;
        return 1;
      }
      std::cerr << "未能创建 Microsoft Excel（" << e.what() << "），使用内置引擎绘图" << std::endl;
      return RunEmbedded(options, render);
    }
    std::cerr << "使用 Microsoft Excel 绘图" << std::endl;
    return RunExcel(*excel, options, render);
  }
#else
  if (options.engine == EngineChoice::Excel) {
    std::cerr << "trevallo-batch：只有 Windows 上才能由 Microsoft Excel 绘图" << std::endl;
    return 2;
  }
#endif
  std::cerr << "使用内置引擎绘图" << std::endl;
  return RunEmbedded(options, render);
}

int Main(const std::vector<std::string> &arguments) {
  trevallo::app::BatchOptions options;
  Drawing render;
#ifdef TREVALLO_WITH_RENDER
  const std::string usage = trevallo::app::UsageText() + "\n" + trevallo::app::RenderUsageText();
#else
  const std::string usage =
      trevallo::app::UsageText() + "\n" + trevallo::app::ApplicationDrawnUsageText();
#endif
  try {
    std::vector<std::string> rest = arguments;
    render = trevallo::app::ExtractRenderOptions(rest);
    options = trevallo::app::ParseBatchOptions(rest);
#ifndef TREVALLO_WITH_RENDER
    if (render.Requested()) {
      trevallo::app::CheckApplicationDrawnOptions(render);
      if (options.engine == trevallo::app::EngineChoice::Embedded && !render.report.empty()) {
        throw trevallo::app::UsageError(
            "在 Windows 上报告由 Microsoft Excel 打印，内置引擎不能写出报告：请用 --engine "
            "excel 或 auto，或在 Linux 上运行");
      }
    }
#endif
    if (!options.help) trevallo::app::CheckPaths(options);
  } catch (const trevallo::app::UsageError &e) {
    std::cerr << "trevallo-batch：" << e.what() << "\n\n" << usage;
    return 2;
  }
  if (options.help) {
    std::cout << usage;
    return 0;
  }
  try {
#ifdef TREVALLO_WITH_RENDER
    const auto drawing = render.Requested() ? StartDrawing() : nullptr;
#endif
    return Run(options, render);
  } catch (const std::exception &e) {
    std::cerr << e.what() << std::endl;
    return 1;
  }
}

} // namespace

#ifdef _WIN32
// The arguments as the system holds them, UTF-16, turned into the UTF-8 the engine speaks; the
// console shows UTF-8 output as such.
int wmain(int argc, wchar_t **argv) {
  SetConsoleOutputCP(CP_UTF8);
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    const int length = static_cast<int>(wcslen(argv[i]));
    const int size = WideCharToMultiByte(CP_UTF8, 0, argv[i], length, nullptr, 0, nullptr, nullptr);
    std::string argument(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, argv[i], length, argument.data(), size, nullptr, nullptr);
    arguments.push_back(std::move(argument));
  }
  return Main(arguments);
}
#else
int main(int argc, char **argv) { return Main(std::vector<std::string>(argv + 1, argv + argc)); }
#endif
