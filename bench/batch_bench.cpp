// Times the job of trevallo-batch on the embedded engine (read both files, one chart per
// worksheet, save the result) and prints the wall time and the peak resident memory.
//
//   trevallo_batch_bench TEMPLATE DATA OUTPUT [REPEATS]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

#include "engine/batch_run.h"
#include "workbook/embedded/embedded_application.h"

namespace {

double PeakResidentMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

} // namespace

int main(int argc, char **argv) {
  // Each worksheet part is read and parsed in turn: keep the freed memory for the next one
  // instead of handing it back to the system and faulting it in again.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s TEMPLATE DATA OUTPUT [REPEATS]\n", argv[0]);
    return 2;
  }
  const int repeats = argc > 4 ? std::max(1, std::atoi(argv[4])) : 3;
  std::vector<double> seconds;
  int charts = 0;
  try {
    for (int i = 0; i < repeats; ++i) {
      const auto start = std::chrono::steady_clock::now();
      trevallo::workbook::EmbeddedApplication engine;
      trevallo::FixedChartRunFields fields(trevallo::ChartRunSettings{});
      std::unique_ptr<trevallo::Workbook> data;
      trevallo::RunBatch(
          trevallo::SourcePaths{argv[1], argv[2]}, fields, engine.Factory(),
          [&](int chart, int) { charts = chart; }, &data);
      trevallo::workbook::EmbeddedApplication::ResultOf(*data).SaveAs(argv[3]);
      seconds.push_back(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
  } catch (const std::exception &e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  std::sort(seconds.begin(), seconds.end());
  std::printf("charts per run: %d\n", charts);
  std::printf("wall time: best %.3f s, median %.3f s, worst %.3f s over %d runs\n", seconds.front(),
              seconds[seconds.size() / 2], seconds.back(), repeats);
  std::printf("peak resident memory: %.1f MiB\n", PeakResidentMiB());
  return 0;
}
