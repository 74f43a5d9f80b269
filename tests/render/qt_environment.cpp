// The renderer needs a QGuiApplication (fonts); the tests run it on the offscreen platform.
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

class QtEnvironment : public testing::Environment {
public:
  void SetUp() override {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "trevallo_render_tests";
    static char *argv[] = {name, nullptr};
    application_ = new QGuiApplication(argc, argv);
  }
  void TearDown() override { delete application_; }

private:
  QGuiApplication *application_ = nullptr;
};

const testing::Environment *const kQt = testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace
