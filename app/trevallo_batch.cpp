// trevallo-batch: the batch chart run from the command line, on the embedded spreadsheet engine.
#include <unistd.h>

#include <malloc.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>

#include "command_line.h"
#include "workbook/embedded/embedded_application.h"
#include "workbook/model/errors.h"

namespace {

int Run(const trevallo::app::BatchOptions &options) {
  trevallo::FixedChartRunFields fields(options.settings);
  trevallo::workbook::EmbeddedApplication engine;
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
    // The data workbook is written, never the template, even when no copy made it active.
    std::unique_ptr<trevallo::Workbook> data;
    const std::string closing =
        trevallo::RunBatch(options.paths, fields, engine.Factory(), progress, &data);
    end_progress();
    trevallo::workbook::EmbeddedApplication::ResultOf(*data).SaveAs(options.output);
    for (const std::string &note : engine.Notes())
      std::cout << note << "\n";
    std::cout << closing << std::endl;
    return 0;
  } catch (const std::exception &e) {
    end_progress();
    // What the template did not carry over often explains the failure (a pie chart has no axes).
    for (const std::string &note : engine.Notes())
      std::cerr << note << "\n";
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
  try {
    options = trevallo::app::ParseBatchOptions(arguments);
  } catch (const trevallo::app::UsageError &e) {
    std::cerr << "trevallo-batch：" << e.what() << "\n\n" << trevallo::app::UsageText();
    return 2;
  }
  if (options.help) {
    std::cout << trevallo::app::UsageText();
    return 0;
  }
  // The template is never written, not even when the output is named after it.
  std::error_code ignored;
  if (std::filesystem::equivalent(options.output, options.paths.moban, ignored)) {
    std::cerr << "trevallo-batch：结果文件不能是图表模版本身：" << options.output << "\n";
    return 2;
  }
  try {
    return Run(options);
  } catch (const std::exception &e) {
    std::cerr << e.what() << std::endl;
    return 1;
  }
}
