// Makes the README's pictures of the two windows, as a user sees them: the main window after
// choosing the sample template and data workbook and plotting, and the result window of that run.
// Run it under a display (scripts/make-screenshots.sh uses Xvfb).
//
// usage: trevallo_screenshots OUTPUT_DIR SAMPLES_DIR
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <deque>

#include "ui/qt/main_window.h"
#include "ui/qt/program_setup.h"
#include "ui/qt/result_window.h"

#ifdef TREVALLO_WEB_PANEL
#include <QWebEngineView>
#endif

namespace {

// The Open dialog answering with the sample files, in turn.
class SampleDialog : public trevallo::ui::FileOpenDialog {
public:
  explicit SampleDialog(std::deque<std::string> answers) : answers_(std::move(answers)) {}
  void SetFilter(const std::string &) override {}
  void ShowOpen() override {
    name_ = answers_.empty() ? "" : answers_.front();
    if (!answers_.empty()) answers_.pop_front();
  }
  std::string FileName() const override { return name_; }

private:
  std::deque<std::string> answers_;
  std::string name_;
};

void Wait(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < milliseconds)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The window with its frame, as the screen shows it (the page view draws outside Qt's widgets).
bool Save(QWidget *window, const QString &path) {
  const QRect frame = window->frameGeometry();
  const QPixmap shot =
      window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
  if (!shot.save(path)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s: %dx%d\n", qPrintable(path), shot.width(), shot.height());
  return true;
}

} // namespace

int main(int argc, char **argv) {
  trevallo::ui::qt::PrepareProcess();
  QApplication app(argc, argv);
  trevallo::ui::qt::ApplyProgramLook(app);
  QApplication::setQuitOnLastWindowClosed(false);
  if (argc != 3) {
    std::fprintf(stderr, "usage: trevallo_screenshots OUTPUT_DIR SAMPLES_DIR\n");
    return 2;
  }
  const QDir out(argv[1]);
  const QDir samples(argv[2]);
  SampleDialog dialog({samples.absoluteFilePath("template.xltx").toStdString(),
                       samples.absoluteFilePath("data.xlsx").toStdString()});
  trevallo::ui::qt::WindowServices services;
  services.open_dialog = &dialog;
  trevallo::ui::qt::MainWindow window(services);
  window.move(40, 40);
  window.Start();
  window.activateWindow();
#ifdef TREVALLO_WEB_PANEL
  if (auto *view =
          qobject_cast<QWebEngineView *>(window.Control(trevallo::ui::kBrowserPanelControl))) {
    bool done = false;
    QObject::connect(view, &QWebEngineView::loadFinished, [&done] { done = true; });
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 15000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
#endif
  window.commands().Click(trevallo::ui::kChooseTemplateButton);
  window.commands().Click(trevallo::ui::kOpenDataWorkbookButton);
  window.commands().Click(trevallo::ui::kStartPlottingButton);
  QElapsedTimer clock;
  clock.start();
  while (window.commands().running() && clock.elapsed() < 60000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  if (window.ResultWindows().isEmpty()) {
    std::fprintf(stderr, "the run showed no result window\n");
    return 1;
  }
  auto *result = window.ResultWindows().first();
  window.raise();
  window.activateWindow();
  window.Control(trevallo::ui::kStartPlottingButton)->setFocus();
  Wait(1500);
  if (!Save(&window, out.absoluteFilePath("window.png"))) return 1;
  window.hide();
  result->move(40, 40);
  result->raise();
  result->activateWindow();
  Wait(800);
  if (!Save(result, out.absoluteFilePath("result-window.png"))) return 1;
  delete result; // unsaved: closing would ask
  return 0;
}
