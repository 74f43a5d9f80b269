// The result window's chart tabs on large points: after a run on the embedded engine, the time
// from creating the window to its active chart drawn, the time to open each further chart tab
// (the chart read from the workbook and drawn the first time), a repaint at the same size, and a
// repaint after the window grew. Runs on the offscreen platform unless a display is named.
//
// usage: trevallo_result_window_bench TEMPLATE DATA [REPEATS]
#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "engine/batch_run.h"
#include "ui/embedded_spreadsheet_engine.h"
#include "ui/qt/program_setup.h"
#include "ui/qt/result_window.h"

namespace {

class NoPrompts : public trevallo::ui::ResultPrompts {
public:
  std::string AskSavePath(const std::string &, const std::string &) override { return {}; }
  trevallo::ui::SaveChangesAnswer AskSaveChanges(const std::string &) override {
    return trevallo::ui::SaveChangesAnswer::Discard;
  }
};
class NoMessages : public trevallo::ui::Messages {
public:
  void Information(const std::string &) override {}
  void Error(const std::string &, const std::string &) override {}
};
class NoShell : public trevallo::ui::Shell {
public:
  std::int32_t OpenAddress(const std::string &) override { return 42; }
  bool OpenFile(const std::string &) override { return true; }
};

double Milliseconds(const std::function<void()> &work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

void Print(const char *what, std::vector<double> times) {
  std::sort(times.begin(), times.end());
  std::printf("%-34s best %7.1f ms, median %7.1f ms, worst %7.1f ms (%zu)\n", what, times.front(),
              times[times.size() / 2], times.back(), times.size());
}

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  trevallo::ui::qt::PrepareProcess();
  QApplication app(argc, argv);
  trevallo::ui::qt::ApplyProgramLook(app);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s TEMPLATE DATA [REPEATS]\n", argv[0]);
    return 2;
  }
  const int repeats = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
  NoPrompts prompts;
  NoMessages messages;
  NoShell shell;
  std::vector<double> open_window, open_tab, repaint, grown;
  int charts = 0;
  try {
    for (int i = 0; i < repeats; ++i) {
      auto engine = trevallo::ui::MakeEmbeddedSpreadsheetEngine();
      trevallo::FixedChartRunFields fields(trevallo::ChartRunSettings{});
      std::unique_ptr<trevallo::Workbook> data;
      trevallo::RunBatch(
          trevallo::SourcePaths{argv[1], argv[2]}, fields, engine->Factory(),
          [&](int chart, int) { charts = chart; }, &data);
      auto document = engine->Result(*data);

      trevallo::ui::qt::ResultWindow *window = nullptr;
      open_window.push_back(Milliseconds([&] {
        window = new trevallo::ui::qt::ResultWindow(document, prompts, messages, shell);
        window->show();
        if (!QTest::qWaitForWindowExposed(window)) std::fprintf(stderr, "window not exposed\n");
        window->grab(); // the active chart drawn
      }));
      QTabWidget *tabs = window->tabs();
      const int active = tabs->currentIndex();
      for (int tab = 0; tab < tabs->count(); ++tab) {
        if (tab == active || !document->Sheets()[tab].is_chart) continue;
        open_tab.push_back(Milliseconds([&] {
          tabs->setCurrentIndex(tab);
          QCoreApplication::processEvents();
          tabs->currentWidget()->grab();
        }));
        repaint.push_back(Milliseconds([&] { tabs->currentWidget()->grab(); }));
      }
      grown.push_back(Milliseconds([&] {
        window->resize(window->width() + 200, window->height() + 100);
        QCoreApplication::processEvents();
        tabs->currentWidget()->grab();
      }));
      delete window; // unsaved: closing would ask
    }
  } catch (const std::exception &e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  std::printf("charts per run: %d\n", charts);
  Print("window shown, active chart drawn:", open_window);
  Print("further chart tab opened, drawn:", open_tab);
  Print("repaint at the same size:", repaint);
  Print("repaint after the window grew:", grown);
  return 0;
}
