// trevallo: the main window of the batch chart run.
#include <QApplication>

#include "ui/qt/main_window.h"
#include "ui/qt/program_setup.h"

int main(int argc, char **argv) {
  trevallo::ui::qt::PrepareProcess();
  QApplication app(argc, argv);
  trevallo::ui::qt::ApplyProgramLook(app);
  trevallo::ui::qt::MainWindow window;
  window.Start();
  return QApplication::exec();
}
