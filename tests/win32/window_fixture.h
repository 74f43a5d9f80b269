// The Win32 main window built in this process with fakes in place of the Open dialog, the message
// boxes, the shell and the Save step, and helpers to use it as a user would: clicks on the real
// buttons, menu commands as the menu sends them, keys through the window's own message loop.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/win32/form_window.h"

namespace trevallo::ui::win32::testing {

class FakeDialog : public FileOpenDialog {
public:
  void SetFilter(const std::string &filter) override { filter_ = filter; }
  void ShowOpen() override;
  std::string FileName() const override { return name_; }

  std::deque<std::string> answers;        // one per ShowOpen; "" is a cancel
  std::vector<std::string> shown_filters; // the filter in force at each ShowOpen

private:
  std::string filter_;
  std::string name_;
};

class FakeMessages : public Messages {
public:
  void Information(const std::string &text) override { shown.push_back("信息提示|" + text); }
  void Error(const std::string &title, const std::string &text) override {
    shown.push_back("!" + title + "|" + text);
  }
  std::vector<std::string> shown; // "title|text", errors marked with a leading "!"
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
  std::vector<std::string> addresses, files;
};

class FakeSaveStep : public ResultPrompts, public OpenQuestion {
public:
  std::string AskSavePath(const std::string &suggested, const std::string &) override {
    suggested_names.push_back(suggested);
    if (save_paths.empty()) return {};
    std::string path = save_paths.front();
    save_paths.pop_front();
    return path;
  }
  SaveChangesAnswer AskSaveChanges(const std::string &question) override {
    questions.push_back(question);
    if (answers.empty()) return SaveChangesAnswer::Discard;
    const SaveChangesAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  bool AskOpen(const std::string &path) override {
    offered.push_back(path);
    return open_answer;
  }
  std::deque<std::string> save_paths;    // "" is a cancel
  std::deque<SaveChangesAnswer> answers; // none left: Discard
  bool open_answer = true;
  std::vector<std::string> suggested_names, questions, offered;
};

class WindowTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // Builds and starts the window; `engine` empty: the program's own choice.
  void Open(EngineFactory engine = {});

  HWND Control(const std::string &name) const { return window_->Control(name); }
  std::string Text(const std::string &name) const;
  void SetText(const std::string &name, const std::string &text);
  std::vector<std::string> ComboItems(const std::string &name) const;
  std::vector<std::string> LogLines() const;
  void ClickButton(const std::string &name);
  void ChooseMenuItem(const std::string &name);
  // Serves the window's messages (through its own key handling) until `done` or a timeout.
  bool Serve(const std::function<bool()> &done,
             std::chrono::milliseconds timeout = std::chrono::seconds(60));
  // The focused control's name, or "" when the focus is elsewhere.
  std::string Focused() const;

  FakeDialog dialog_;
  FakeMessages messages_;
  FakeShell shell_;
  FakeSaveStep save_;
  std::unique_ptr<FormWindow> window_;
};

// UTF-8 and UTF-16 paths.
std::wstring WidePath(const std::string &utf8);

} // namespace trevallo::ui::win32::testing
