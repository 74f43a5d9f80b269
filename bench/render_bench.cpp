// Times what trevallo-batch draws of the benchmark's result: every chart to PNG (--images) and the
// report (--report, as PDF and as Word), each as wall time and processor time (all threads), with
// the files' sizes; then the pictures at each PNG compression level, time beside size; then
// LibreOffice converting the same result workbook to PDF (soffice --convert-to pdf), one run, and
// the ratios.
//
//   trevallo_render_bench TEMPLATE DATA WORK_FOLDER [REPEATS] [--no-office]
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QGuiApplication>

#include "app/chart_outputs.h"
#include "engine/batch_run.h"
#include "engine/characteristic_values_sheet.h"
#include "workbook/embedded_engine.h"
#include "workbook/result_workbook.h"

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// User and system time so far of every thread of the process (or of its ended children).
double ProcessorSeconds(int who = RUSAGE_SELF) {
  rusage usage{};
  getrusage(who, &usage);
  auto seconds = [](const timeval &t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::string Quoted(const std::string &text) {
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

double MegaBytes(std::uintmax_t bytes) { return static_cast<double>(bytes) / 1e6; }

std::uintmax_t FolderBytes(const std::filesystem::path &folder, std::size_t *files) {
  std::uintmax_t bytes = 0;
  *files = 0;
  for (const auto &entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    bytes += entry.file_size();
    ++*files;
  }
  return bytes;
}

struct Timing {
  double best_wall = 0, median_wall = 0, processor = 0; // processor: of the best run
};

// Runs `job` `repeats` times; the best and median wall times, the processor time of the best.
Timing Time(int repeats, const std::function<void()> &job) {
  std::vector<std::pair<double, double>> runs;
  for (int i = 0; i < repeats; ++i) {
    const double cpu = ProcessorSeconds();
    const auto start = std::chrono::steady_clock::now();
    job();
    runs.emplace_back(SecondsSince(start), ProcessorSeconds() - cpu);
  }
  std::sort(runs.begin(), runs.end());
  return {runs.front().first, runs[runs.size() / 2].first, runs.front().second};
}

} // namespace

int main(int argc, char **argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const auto no_office = std::find(arguments.begin(), arguments.end(), "--no-office");
  const bool office_wanted = no_office == arguments.end();
  if (!office_wanted) arguments.erase(no_office);
  if (arguments.size() < 3) {
    std::fprintf(stderr, "usage: %s TEMPLATE DATA WORK_FOLDER [REPEATS] [--no-office]\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qt_argc = 1;
  QGuiApplication application(qt_argc, argv);
  const std::filesystem::path work = arguments[2];
  const int repeats = arguments.size() > 3 ? std::max(1, std::atoi(arguments[3].c_str())) : 3;
  std::filesystem::create_directories(work);
  const std::string result_path = (work / "bench-result.xlsx").string();
  try {
    trevallo::workbook::EmbeddedApplication engine;
    trevallo::FixedChartRunFields fields(trevallo::ChartRunSettings{});
    std::unique_ptr<trevallo::Workbook> data;
    trevallo::RunBatch(trevallo::SourcePaths{arguments[0], arguments[1]}, fields, engine.Factory(),
                       nullptr, &data);
    const auto result = std::make_unique<trevallo::workbook::ResultWorkbook>(
        trevallo::workbook::EmbeddedApplication::ResultOf(*data));
    const std::vector<trevallo::PointCharacteristics> characteristics =
        trevallo::ReadCharacteristics(*data);
    result->SaveAs(result_path);
    std::printf("%u cores; best and median of %d runs; processor time of the best run\n\n",
                std::thread::hardware_concurrency(), repeats);

    trevallo::app::RenderOptions pictures;
    pictures.images_folder = (work / "charts").string();
    trevallo::app::RenderOptions report;
    report.report = (work / "report.pdf").string();
    auto draw = [&](const trevallo::app::RenderOptions &options) {
      trevallo::render::StagedFiles staged;
      trevallo::app::StageChartOutputs(*result, characteristics, options, staged);
      staged.Commit();
    };
    const Timing png = Time(repeats, [&] { draw(pictures); });
    std::size_t charts = 0;
    const std::uintmax_t png_bytes = FolderBytes(pictures.images_folder, &charts);
    const Timing pdf = Time(repeats, [&] { draw(report); });
    const std::uintmax_t pdf_bytes = std::filesystem::file_size(report.report);
    trevallo::app::RenderOptions word = report;
    word.report = (work / "report.docx").string();
    const Timing docx = Time(repeats, [&] { draw(word); });
    const std::uintmax_t docx_bytes = std::filesystem::file_size(word.report);
    std::printf("| output | best | median | processor | size |\n|---|---|---|---|---|\n");
    std::printf("| %zu charts to PNG (%dx%d) | %.2f s | %.2f s | %.2f s | %.1f MB |\n", charts,
                pictures.image_size.width, pictures.image_size.height, png.best_wall,
                png.median_wall, png.processor, MegaBytes(png_bytes));
    std::printf("| the report (PDF, %zu charts) | %.2f s | %.2f s | %.2f s | %.1f MB |\n", charts,
                pdf.best_wall, pdf.median_wall, pdf.processor, MegaBytes(pdf_bytes));
    std::printf(
        "| the report (Word, %zu charts at 300 dpi) | %.2f s | %.2f s | %.2f s | %.1f MB |\n",
        charts, docx.best_wall, docx.median_wall, docx.processor, MegaBytes(docx_bytes));

    // The pictures at each zlib level: drawing is the same, the difference is the encoder's.
    std::printf("\nThe pictures at each PNG level (the writer's default: %d)\n",
                trevallo::render::ImageSize{}.png_level);
    std::printf("| zlib level | best | processor | size |\n|---|---|---|---|\n");
    for (int level = 0; level <= 9; ++level) {
      trevallo::app::RenderOptions at_level = pictures;
      at_level.image_size.png_level = level;
      const Timing t = Time(repeats, [&] { draw(at_level); });
      std::printf("| %d | %.2f s | %.2f s | %.1f MB |\n", level, t.best_wall, t.processor,
                  MegaBytes(FolderBytes(pictures.images_folder, &charts)));
    }
    if (!office_wanted) return 0;

    // LibreOffice on its own profile; a first start on a fresh profile only sets it up (and may
    // end with 81), so the profile is made before the timed conversion.
    const std::string profile = "file://" + std::filesystem::absolute(work / "lo-profile").string();
    const std::string soffice =
        "soffice -env:UserInstallation=" + Quoted(profile) + " --headless --norestore";
    std::system((soffice + " --terminate_after_init >/dev/null 2>&1").c_str());
    const double children_before = ProcessorSeconds(RUSAGE_CHILDREN);
    const auto start = std::chrono::steady_clock::now();
    const int status =
        std::system((soffice + " --convert-to pdf --outdir " + Quoted(work.string()) + " " +
                     Quoted(result_path) + " >/dev/null 2>&1")
                        .c_str());
    const double office = SecondsSince(start);
    const double office_cpu = ProcessorSeconds(RUSAGE_CHILDREN) - children_before;
    const bool converted = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                           std::filesystem::exists(work / "bench-result.pdf");
    if (!converted) {
      std::printf("\nLibreOffice: no PDF (status %d) after %.1f s\n", status, office);
      return 1;
    }
    std::printf("\n| LibreOffice, the same workbook to PDF, one run | %.1f s | processor %.1f s "
                "| %.1f MB |\n",
                office, office_cpu,
                MegaBytes(std::filesystem::file_size(work / "bench-result.pdf")));
    std::printf("ratio: LibreOffice takes %.0f times as long as our pictures, %.0f times as long "
                "as our report (best runs)\n",
                office / png.best_wall, office / pdf.best_wall);
  } catch (const std::exception &e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
