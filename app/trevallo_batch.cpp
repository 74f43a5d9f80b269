// trevallo-batch: the batch chart run from the command line, on the embedded spreadsheet engine or,
// on Windows, on Microsoft Excel through OLE Automation. Which engine ran is written to the error
// stream before the run; the closing line goes to the output stream.
#ifdef _WIN32
#include <windows.h>

#include <io.h>
#else
#include <malloc.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>

#include "command_line.h"
#include "workbook/embedded/embedded_application.h"
#include "workbook/model/errors.h"
#include "workbook/text/file_path.h"
#ifdef _WIN32
#include "excel/excel_batch.h"
#endif

namespace {

using trevallo::workbook::PathFromUtf8;
using trevallo::workbook::Utf8FromPath;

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

int RunEmbedded(const trevallo::app::BatchOptions &options) {
  trevallo::FixedChartRunFields fields(options.settings);
  trevallo::workbook::EmbeddedApplication engine;
  Progress progress;
  try {
    // The data workbook is written, never the template, even when no copy made it active.
    std::unique_ptr<trevallo::Workbook> data;
    const std::string closing =
        trevallo::RunBatch(options.paths, fields, engine.Factory(), progress.Callback(), &data);
    progress.End();
    trevallo::workbook::EmbeddedApplication::ResultOf(*data).SaveAs(options.output);
    std::cout << closing << std::endl;
    return 0;
  } catch (const std::exception &e) {
    progress.End();
    std::cerr << e.what() << std::endl;
    return 1;
  }
}

#ifdef _WIN32
// Excel resolves names against its own working folder, not ours: it is given full paths.
std::string FullPath(const std::string &path) {
  return Utf8FromPath(std::filesystem::absolute(PathFromUtf8(path)));
}

int RunExcel(trevallo::ExcelBatch &excel, trevallo::app::BatchOptions options) {
  options.paths.moban = FullPath(options.paths.moban);
  options.paths.wenjian = FullPath(options.paths.wenjian);
  const std::string output = FullPath(options.output);
  trevallo::FixedChartRunFields fields(options.settings);
  Progress progress;
  try {
    std::unique_ptr<trevallo::Workbook> data;
    const std::string closing =
        trevallo::RunBatch(options.paths, fields, excel.Factory(), progress.Callback(), &data);
    progress.End();
    trevallo::ExcelBatch::SaveAs(*data, output);
    std::cout << closing << std::endl;
    return 0;
  } catch (const std::exception &e) {
    progress.End();
    std::cerr << e.what() << std::endl;
    return 1;
  }
}
#endif

// Picks the engine, says which, runs.
int Run(const trevallo::app::BatchOptions &options) {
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
      return RunEmbedded(options);
    }
    std::cerr << "使用 Microsoft Excel 绘图" << std::endl;
    return RunExcel(*excel, options);
  }
#else
  if (options.engine == EngineChoice::Excel) {
    std::cerr << "trevallo-batch：只有 Windows 上才能由 Microsoft Excel 绘图" << std::endl;
    return 2;
  }
#endif
  std::cerr << "使用内置引擎绘图" << std::endl;
  return RunEmbedded(options);
}

int Main(const std::vector<std::string> &arguments) {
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
  if (std::filesystem::equivalent(PathFromUtf8(options.output), PathFromUtf8(options.paths.moban),
                                  ignored)) {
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
int main(int argc, char **argv) {
  // Each worksheet part is read and parsed in turn: keep the freed memory for the next one
  // instead of handing it back to the system and faulting it in again.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  return Main(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
