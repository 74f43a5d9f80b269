// Times the job of trevallo-batch on the embedded engine (read both files, one chart per
// worksheet, save the result) and prints the wall time and the peak resident memory. Beside it,
// in the same run and alternating with it, the floor of the job: decompressing the data
// workbook's worksheet parts alone (`unzip -p DATA 'xl/worksheets/*.xml'`), which no reader of
// the cells can beat.
//
//   trevallo_batch_bench TEMPLATE DATA OUTPUT [REPEATS]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/batch_run.h"
#include "workbook/embedded/embedded_application.h"

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

double PeakResidentMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Seconds `unzip -p data 'xl/worksheets/*.xml' > /dev/null` takes, or nothing when it fails
// (no unzip, or not a package).
std::optional<double> FloorSeconds(const std::string &data) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string program = "unzip", quiet = "-p", pattern = "xl/worksheets/*.xml";
  std::string file = data;
  char *argv[] = {program.data(), quiet.data(), file.data(), pattern.data(), nullptr};
  const auto start = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "unzip", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return std::nullopt;
  }
  return SecondsSince(start);
}

struct Figures {
  std::vector<double> seconds;
  double Best() const { return seconds.front(); }
  double Median() const { return seconds[seconds.size() / 2]; }
  double Worst() const { return seconds.back(); }
  void Sort() { std::sort(seconds.begin(), seconds.end()); }
};

} // namespace

int main(int argc, char **argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s TEMPLATE DATA OUTPUT [REPEATS]\n", argv[0]);
    return 2;
  }
  const int repeats = argc > 4 ? std::max(1, std::atoi(argv[4])) : 3;
  Figures job, floor;
  bool floor_known = true;
  int charts = 0;
  try {
    for (int i = 0; i < repeats; ++i) {
      if (floor_known) {
        const std::optional<double> seconds = FloorSeconds(argv[2]);
        floor_known = seconds.has_value();
        if (seconds) floor.seconds.push_back(*seconds);
      }
      const auto start = Clock::now();
      trevallo::workbook::EmbeddedApplication engine;
      trevallo::FixedChartRunFields fields(trevallo::ChartRunSettings{});
      std::unique_ptr<trevallo::Workbook> data;
      trevallo::RunBatch(
          trevallo::SourcePaths{argv[1], argv[2]}, fields, engine.Factory(),
          [&](int chart, int) { charts = chart; }, &data);
      trevallo::workbook::EmbeddedApplication::ResultOf(*data).SaveAs(argv[3]);
      job.seconds.push_back(SecondsSince(start));
    }
  } catch (const std::exception &e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  job.Sort();
  std::printf("charts per run: %d\n", charts);
  std::printf("wall time: best %.3f s, median %.3f s, worst %.3f s over %d runs\n", job.Best(),
              job.Median(), job.Worst(), repeats);
  if (floor_known) {
    floor.Sort();
    std::printf("floor (unzip -p of the worksheet parts): best %.3f s, median %.3f s; "
                "job / floor: %.2f best, %.2f median\n",
                floor.Best(), floor.Median(), job.Best() / floor.Best(),
                job.Median() / floor.Median());
  } else {
    std::printf("floor: not measured (unzip not found, or the data is not a package)\n");
  }
  std::printf("peak resident memory: %.1f MiB\n", PeakResidentMiB());
  return 0;
}
