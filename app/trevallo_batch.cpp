// trevallo-batch: the batch chart run from the command line, on the embedded spreadsheet engine.
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>

#include "command_line.h"
#include "path_check.h"
#include "workbook/embedded/embedded_application.h"
#include "workbook/model/errors.h"
#include "workbook/open/chart_template_check.h"
#include "workbook/open/open_workbook.h"

namespace {

constexpr const char *kMacrosDropped =
    "注意：数据文件中的宏没有保存到 .xlsx 结果文件中；要保留宏，请把结果保存为 .xlsm 文件。";

// What the user reads of a failed run: the step and worksheet, then the engine's own words. The
// names of the object model's members that the engine's errors carry are left out.
std::string UserMessage(const trevallo::BatchRunError &e) {
  if (e.cause()) {
    try {
      std::rethrow_exception(e.cause());
    } catch (const trevallo::AutomationError &cause) {
      std::string text =
          std::string("绘图在“") + trevallo::RunStepDescription(e.step()) + "”一步失败";
      if (!e.worksheet().empty()) text += "（工作表 " + e.worksheet() + "）";
      return text + "：" + cause.message();
    } catch (...) {
    }
  }
  return e.what();
}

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

int Run(const trevallo::app::BatchOptions &options) {
  if (!TemplateWillDo(options.paths.moban)) return 1;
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
    const trevallo::workbook::ResultWorkbook result =
        trevallo::workbook::EmbeddedApplication::ResultOf(*data);
    result.SaveAs(options.output);
    // The output ends in .xlsx or .xlsm, in any case (checked with the command line).
    std::string extension = std::filesystem::path(options.output).extension().string();
    for (char &c : extension)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (result.HasMacros() && extension != ".xlsm") std::cout << kMacrosDropped << "\n";
    std::cout << closing << std::endl;
    return 0;
  } catch (const trevallo::BatchRunError &e) {
    end_progress();
    std::cerr << UserMessage(e) << std::endl;
    return 1;
  } catch (const std::exception &e) {
    end_progress();
    std::cerr << e.what() << std::endl;
    return 1;
  }
}

} // namespace

int main(int argc, char **argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  trevallo::app::BatchOptions options;
  try {
    options = trevallo::app::ParseBatchOptions(arguments);
    if (!options.help) trevallo::app::CheckPaths(options);
  } catch (const trevallo::app::UsageError &e) {
    std::cerr << "trevallo-batch：" << e.what() << "\n\n" << trevallo::app::UsageText();
    return 2;
  }
  if (options.help) {
    std::cout << trevallo::app::UsageText();
    return 0;
  }
  try {
    return Run(options);
  } catch (const std::exception &e) {
    std::cerr << e.what() << std::endl;
    return 1;
  }
}
