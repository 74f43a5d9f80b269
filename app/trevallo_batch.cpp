// trevallo-batch: the batch chart run from the command line, on the embedded spreadsheet engine.
#include <unistd.h>

#include <malloc.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>

#include <QGuiApplication>

#include "chart_outputs.h"
#include "command_line.h"
#include "render_options.h"
#include "workbook/embedded/embedded_application.h"
#include "workbook/model/file_format_error.h"
#include "workbook/model/save_error.h"

namespace {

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

int Run(const trevallo::app::BatchOptions &options, const trevallo::app::RenderOptions &render) {
  trevallo::FixedChartRunFields fields(options.settings);
  trevallo::workbook::EmbeddedEngine engine;
  const bool terminal = ::isatty(STDERR_FILENO) == 1;
  bool progress_shown = false;
  auto progress = [&](int chart, int total) {
    if (!terminal) return;
    std::fprintf(stderr, "\r图表 %d / %d", chart, total);
    std::fflush(stderr);
    progress_shown = true;
  };
  auto end_progress = [&] {
    if (progress_shown) std::fputs("\n", stderr);
    progress_shown = false;
  };
  try {
    const std::string closing =
        trevallo::RunBatch(options.paths, fields, engine.Factory(), progress);
    end_progress();
    // The data workbook is written, never the template, even when no copy made it active.
    auto result = engine.Workbook(options.paths.wenjian);
    if (!result) {
      std::cerr << "无法保存：数据文件未打开\n";
      return 1;
    }
    // Pictures and report are drawn to temporary files first and put in place after the workbook,
    // so that every output is there only after a complete run.
    trevallo::render::StagedFiles staged;
    std::vector<std::string> warnings;
    if (render.Requested()) warnings = trevallo::app::StageChartOutputs(*result, render, staged);
    result->SaveAs(options.output);
    staged.Commit();
    for (const std::string &warning : warnings) std::cerr << warning << "\n";
    std::cout << closing << std::endl;
    return 0;
  } catch (const std::exception &e) {
    end_progress();
    std::cerr << e.what() << std::endl;
    return 1;
  }
}

} // namespace

int main(int argc, char **argv) {
  // Each worksheet part is read and parsed in turn: keep the freed memory for the next one
  // instead of handing it back to the system and faulting it in again.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  std::vector<std::string> arguments(argv + 1, argv + argc);
  trevallo::app::BatchOptions options;
  trevallo::app::RenderOptions render;
  try {
    render = trevallo::app::ExtractRenderOptions(arguments);
    options = trevallo::app::ParseBatchOptions(arguments);
  } catch (const trevallo::app::UsageError &e) {
    std::cerr << "trevallo-batch：" << e.what() << "\n\n"
              << trevallo::app::UsageText() << "\n" << trevallo::app::RenderUsageText();
    return 2;
  }
  if (options.help) {
    std::cout << trevallo::app::UsageText() << "\n" << trevallo::app::RenderUsageText();
    return 0;
  }
  // The template is never written, not even when the output is named after it.
  std::error_code ignored;
  if (std::filesystem::equivalent(options.output, options.paths.moban, ignored)) {
    std::cerr << "trevallo-batch：结果文件不能是图表模版本身：" << options.output << "\n";
    return 2;
  }
  try {
    const auto drawing = render.Requested() ? StartDrawing() : nullptr;
    return Run(options, render);
  } catch (const std::exception &e) {
    std::cerr << e.what() << std::endl;
    return 1;
  }
}
