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
#include "workbook/embedded_engine.h"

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

double CpuSeconds(const rusage &usage) {
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double OwnCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return CpuSeconds(usage);
}

// Wall and processor seconds of one run: on a loaded machine the processor time (user and
// system, the job is single-threaded) is the steadier figure.
struct Timing {
  double wall = 0;
  double cpu = 0;
};

// What `unzip -p data 'xl/worksheets/*.xml' > /dev/null` takes, or nothing when it fails
// (no unzip, or not a package).
std::optional<Timing> FloorTiming(const std::string &data) {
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
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return std::nullopt;
  }
  return Timing{SecondsSince(start), CpuSeconds(usage)};
}

struct Figures {
  std::vector<double> wall, cpu;
  void Add(Timing t) {
    wall.push_back(t.wall);
    cpu.push_back(t.cpu);
  }
  void Sort() {
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
  }
  static double Median(const std::vector<double> &v) { return v[v.size() / 2]; }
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
        const std::optional<Timing> timing = FloorTiming(argv[2]);
        floor_known = timing.has_value();
        if (timing) floor.Add(*timing);
      }
      const auto start = Clock::now();
      const double cpu_start = OwnCpuSeconds();
      trevallo::workbook::EmbeddedApplication engine;
      trevallo::FixedChartRunFields fields(trevallo::ChartRunSettings{});
      std::unique_ptr<trevallo::Workbook> data;
      trevallo::RunBatch(
          trevallo::SourcePaths{argv[1], argv[2]}, fields, engine.Factory(),
          [&](int chart, int) { charts = chart; }, &data);
      trevallo::workbook::EmbeddedApplication::ResultOf(*data).SaveAs(argv[3]);
      job.Add(Timing{SecondsSince(start), OwnCpuSeconds() - cpu_start});
    }
  } catch (const std::exception &e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  job.Sort();
  std::printf("charts per run: %d\n", charts);
  std::printf("wall time: best %.3f s, median %.3f s, worst %.3f s over %d runs\n",
              job.wall.front(), Figures::Median(job.wall), job.wall.back(), repeats);
  std::printf("processor time: best %.3f s, median %.3f s\n", job.cpu.front(),
              Figures::Median(job.cpu));
  if (floor_known) {
    floor.Sort();
    std::printf("floor, unzip -p of the worksheet parts: wall best %.3f s, median %.3f s; "
                "processor best %.3f s, median %.3f s\n",
                floor.wall.front(), Figures::Median(floor.wall), floor.cpu.front(),
                Figures::Median(floor.cpu));
    std::printf("job / floor: wall %.2f best, %.2f median; processor %.2f best, %.2f median\n",
                job.wall.front() / floor.wall.front(),
                Figures::Median(job.wall) / Figures::Median(floor.wall),
                job.cpu.front() / floor.cpu.front(),
                Figures::Median(job.cpu) / Figures::Median(floor.cpu));
  } else {
    std::printf("floor: not measured (unzip not found, or the data is not a package)\n");
  }
  std::printf("peak resident memory: %.1f MiB\n", PeakResidentMiB());
  return 0;
}
