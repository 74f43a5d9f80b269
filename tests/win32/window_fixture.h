// The Win32 main window built in this process with the shared doubles in place of the Open
// dialog, the message boxes, the shell and the Save step, and helpers to use it as a user would:
// clicks on the real buttons, menu commands as the menu sends them, keys through the window's own
// message loop.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/window_doubles.h"
#include "ui/win32/form_window.h"

namespace trevallo::ui::win32::testing {

using ui::testing::FakeMessages;
using ui::testing::FakeOpenDialog;
using ui::testing::FakeSavePrompts;
using ui::testing::FakeShell;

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

  FakeOpenDialog dialog_;
  FakeMessages messages_;
  FakeShell shell_;
  FakeSavePrompts save_;
  std::unique_ptr<FormWindow> window_;
};

// UTF-8 and UTF-16 paths.
std::wstring WidePath(const std::string &utf8);

} // namespace trevallo::ui::win32::testing
