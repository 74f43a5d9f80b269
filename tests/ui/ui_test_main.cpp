// The window tests run on one QApplication, offscreen on a 1280 × 900 screen unless a platform is
// named (CTest names that one).
#include <gtest/gtest.h>

#include <QApplication>

#include "ui/qt/program_setup.h"

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM",
            "offscreen:configfile=" TREVALLO_SOURCE_DIR "/tests/ui/screen-1280x900.json");
  }
  ::testing::InitGoogleTest(&argc, argv);
  trevallo::ui::qt::PrepareProcess();
  QApplication app(argc, argv);
  trevallo::ui::qt::ApplyProgramLook(app);
  // Windows come and go between the tests; none of that ends the process.
  QApplication::setQuitOnLastWindowClosed(false);
  return RUN_ALL_TESTS();
}
