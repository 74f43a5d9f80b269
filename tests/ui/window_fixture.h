// The main window built with the shared doubles in place of the dialogs, message boxes and shell,
// and helpers to use it as a user would: clicks on the real buttons, the real menu actions, waiting
// for a run.
#pragma once

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/window_doubles.h"
#include "ui/qt/main_window.h"
#include "ui/qt/result_window.h"
#include "ui/result_commands.h"

// Readable QStrings in failure messages.
inline void PrintTo(const QString &text, std::ostream *out) {
  *out << '"' << text.toStdString() << '"';
}

namespace trevallo::ui::testing {

// The doubles of the window's ports are the ones every window test shares.
using FakeDialog = FakeOpenDialog;
using FakePrompts = FakeSavePrompts;

// Counts the engines the window starts.
struct EngineCounter {
  std::shared_ptr<std::atomic<int>> started = std::make_shared<std::atomic<int>>(0);
  EngineFactory Wrap(EngineFactory inner);
};

std::string SamplePath(const char *name); // samples/NAME
// Services with the plain browser panel, fakes for the rest (filled in by Build).
qt::WindowServices PlainServices();
std::string Utf8(const QString &text);

class WindowTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // The window with the given services; fakes fill the ones left null.
  // With `real_dialog` the window keeps the platform's Open dialog.
  void Build(qt::WindowServices services, bool real_dialog = false);
  QWidget *Control(const char *name) const;
  QStringList Log() const;
  void ClickButton(const char *name);
  void TriggerMenu(const char *name);
  // Waits until no run is working; false after `seconds`.
  bool WaitForRun(int seconds = 120);
  // A file in the test's folder holding `content` (by default the head of a workbook, which the
  // probe of a chosen file takes); returns its full path.
  std::string MakeFile(const QString &name,
                       const QByteArray &content = QByteArray(kWorkbookHead.data(),
                                                              kWorkbookHead.size()));

  QTemporaryDir folder_;
  FakeDialog dialog_;
  FakeMessages messages_;
  FakeShell shell_;
  FakePrompts prompts_;
  EngineCounter engines_;
  std::unique_ptr<qt::MainWindow> window_;
};

// Does what `act` does with the next modal file dialog once it shows; rejects it after a few
// seconds so a test never hangs.
void AnswerNextFileDialog(std::function<void(QFileDialog *)> act);
// Types `path` into a shown file dialog and accepts it.
void AcceptPath(QFileDialog *dialog, const QString &path);

} // namespace trevallo::ui::testing
