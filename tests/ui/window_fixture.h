// The main window built with fakes in place of the dialogs, message boxes and shell, and helpers
// to use it as a user would: clicks on the real buttons, the real menu actions, waiting for a run.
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

#include "ui/qt/main_window.h"
#include "ui/qt/result_window.h"
#include "ui/result_commands.h"

// Readable QStrings in failure messages.
inline void PrintTo(const QString &text, std::ostream *out) {
  *out << '"' << text.toStdString() << '"';
}

namespace trevallo::ui::testing {

class FakeDialog : public FileOpenDialog {
public:
  void SetFilter(const std::string &filter) override { filter_ = filter; }
  void ShowOpen() override {
    shown_filters.push_back(filter_);
    if (answers.empty()) {
      name_.clear();
    } else {
      name_ = answers.front();
      answers.pop_front();
    }
  }
  std::string FileName() const override { return name_; }

  std::deque<std::string> answers;        // one per ShowOpen; "" is a cancel
  std::vector<std::string> shown_filters; // the filter in force at each ShowOpen

private:
  std::string filter_;
  std::string name_;
};

struct ShownMessage {
  bool error = false;
  std::string title;
  std::string text;
};

class FakeMessages : public Messages {
public:
  void Information(const std::string &text) override { shown.push_back({false, "信息提示", text}); }
  void Error(const std::string &title, const std::string &text) override {
    shown.push_back({true, title, text});
  }
  std::vector<ShownMessage> shown;
};

class FakeShell : public Shell {
public:
  std::int32_t OpenAddress(const std::string &address) override {
    addresses.push_back(address);
    return result;
  }
  bool OpenFile(const std::string &path) override {
    files.push_back(path);
    return true;
  }
  std::int32_t result = 42;
  std::vector<std::string> addresses;
  std::vector<std::string> files;
};

class FakePrompts : public ResultPrompts {
public:
  std::string AskSavePath(const std::string &suggested, const std::string &) override {
    suggested_names.push_back(suggested);
    if (save_paths.empty()) return {};
    auto path = save_paths.front();
    save_paths.pop_front();
    return path;
  }
  SaveChangesAnswer AskSaveChanges(const std::string &question) override {
    questions.push_back(question);
    return answer;
  }
  std::deque<std::string> save_paths;
  std::vector<std::string> suggested_names;
  SaveChangesAnswer answer = SaveChangesAnswer::Cancel;
  std::vector<std::string> questions;
};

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
  // A file in the test's folder holding `content`; returns its full path.
  std::string MakeFile(const QString &name, const QByteArray &content = "x");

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
