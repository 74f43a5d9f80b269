// Times drawing every chart of the benchmark's result to PNG (trevallo-batch --images) against
// LibreOffice converting the same result workbook to PDF (soffice --convert-to pdf), in one run,
// and prints both and their ratio.
//
//   trevallo_render_bench TEMPLATE DATA WORK_FOLDER [REPEATS]
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QGuiApplication>

#include "app/chart_outputs.h"
#include "engine/batch_run.h"
#include "workbook/embedded_engine.h"
#include "workbook/result_workbook.h"

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string Quoted(const std::string &text) {
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

} // namespace

int main(int argc, char **argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s TEMPLATE DATA WORK_FOLDER [REPEATS]\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qt_argc = 1;
  QGuiApplication application(qt_argc, argv);
  const std::filesystem::path work = argv[3];
  const int repeats = argc > 4 ? std::max(1, std::atoi(argv[4])) : 3;
  std::filesystem::create_directories(work);
  const std::string result_path = (work / "bench-result.xlsx").string();
  try {
    trevallo::workbook::EmbeddedApplication engine;
    trevallo::FixedChartRunFields fields(trevallo::ChartRunSettings{});
    std::unique_ptr<trevallo::Workbook> data;
    trevallo::RunBatch(trevallo::SourcePaths{argv[1], argv[2]}, fields, engine.Factory(), nullptr,
                       &data);
    const auto result = std::make_unique<trevallo::workbook::ResultWorkbook>(
        trevallo::workbook::EmbeddedApplication::ResultOf(*data));
    result->SaveAs(result_path);

    trevallo::app::RenderOptions options;
    options.images_folder = (work / "charts").string();
    std::vector<double> seconds;
    std::size_t charts = 0;
    for (int i = 0; i < repeats; ++i) {
      const auto start = std::chrono::steady_clock::now();
      trevallo::render::StagedFiles staged;
      trevallo::app::StageChartOutputs(*result, options, staged);
      staged.Commit();
      seconds.push_back(SecondsSince(start));
    }
    for (const auto &entry : std::filesystem::directory_iterator(options.images_folder))
      charts += entry.is_regular_file();
    std::sort(seconds.begin(), seconds.end());
    std::printf("ours: %zu charts to PNG (%dx%d): best %.3f s, median %.3f s over %d runs\n",
                charts, options.image_size.width, options.image_size.height, seconds.front(),
                seconds[seconds.size() / 2], repeats);

    // LibreOffice on its own profile; a first start on a fresh profile only sets it up (and may
    // end with 81), so the profile is made before the timed conversion.
    const std::string profile = "file://" + std::filesystem::absolute(work / "lo-profile").string();
    const std::string soffice =
        "soffice -env:UserInstallation=" + Quoted(profile) + " --headless --norestore";
    std::system((soffice + " --terminate_after_init >/dev/null 2>&1").c_str());
    const auto start = std::chrono::steady_clock::now();
    const int status =
        std::system((soffice + " --convert-to pdf --outdir " + Quoted(work.string()) + " " +
                     Quoted(result_path) + " >/dev/null 2>&1")
                        .c_str());
    const double office = SecondsSince(start);
    const bool converted = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                           std::filesystem::exists(work / "bench-result.pdf");
    if (!converted) {
      std::printf("LibreOffice: no PDF (status %d) after %.1f s\n", status, office);
      return 1;
    }
    std::printf("LibreOffice: the same workbook to PDF: %.1f s (%.1f MB)\n", office,
                static_cast<double>(std::filesystem::file_size(work / "bench-result.pdf")) / 1e6);
    std::printf("ratio: LibreOffice takes %.0f times as long as our drawing (best run)\n",
                office / seconds.front());
  } catch (const std::exception &e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
