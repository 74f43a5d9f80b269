// Start-up of the window: from the process's start (as the kernel counts it, so loading the
// libraries is included) to the main window shown and exposed on the display, with the plain
// browser panel. Run under a display, e.g. xvfb-run; repeats in fresh processes give the spread.
//
// usage: trevallo_window_startup_bench
#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "ui/qt/main_window.h"
#include "ui/qt/program_setup.h"

namespace {

// Seconds since boot at which this process started (field 22 of /proc/self/stat).
double ProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string line;
  std::getline(stat, line);
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 22; ++i)
    fields >> field;
  return std::stod(field) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

double Uptime() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return now.tv_sec + now.tv_nsec / 1e9;
}

} // namespace

int main(int argc, char **argv) {
  const double started = ProcessStart();
  const double entered = Uptime();
  trevallo::ui::qt::PrepareProcess();
  QApplication app(argc, argv);
  trevallo::ui::qt::ApplyProgramLook(app);
  trevallo::ui::qt::WindowServices services;
  services.web_page = false;
  trevallo::ui::qt::MainWindow window(services);
  window.Start();
  if (!QTest::qWaitForWindowExposed(&window, 10000)) {
    std::fprintf(stderr, "the window was not shown\n");
    return 1;
  }
  const double shown = Uptime();
  // The kernel counts the start in clock ticks (10 ms): the total is that coarse.
  std::printf("process start to shown window: %.3f s (main() to shown: %.3f s)\n", shown - started,
              shown - entered);
  return 0;
}
