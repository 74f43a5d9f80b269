#include "window_fixture.h"

#include <thread>

#include "ui/win32/wide_text.h"

namespace trevallo::ui::win32::testing {

std::wstring WidePath(const std::string &utf8) { return Wide(utf8); }

void WindowTest::SetUp() {}

void WindowTest::TearDown() {
  window_.reset();
  // Whatever the window left in the queue goes with it.
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
}

void WindowTest::Open(EngineFactory engine) {
  WindowServices services;
  services.open_dialog = &dialog_;
  services.messages = &messages_;
  services.shell = &shell_;
  services.result_prompts = &save_;
  services.open_question = &save_;
  services.engine = std::move(engine);
  window_ = std::make_unique<FormWindow>(std::move(services));
  window_->Start(SW_SHOWNORMAL);
  Serve([] { return false; }, std::chrono::milliseconds(50));
}

std::string WindowTest::Text(const std::string &name) const {
  HWND control = Control(name);
  const int length = GetWindowTextLengthW(control);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), length + 1)));
  return Utf8(text);
}

void WindowTest::SetText(const std::string &name, const std::string &text) {
  SetWindowTextW(Control(name), Wide(text).c_str());
}

namespace {

// The lines of a list box or of a combo box's list, through the messages of its kind.
std::vector<std::string> ListTexts(HWND list, UINT count_message, UINT length_message,
                                   UINT text_message) {
  std::vector<std::string> lines;
  const auto count = SendMessageW(list, count_message, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    std::wstring line(static_cast<size_t>(SendMessageW(list, length_message, i, 0)) + 1, L'\0');
    line.resize(static_cast<size_t>(
        SendMessageW(list, text_message, i, reinterpret_cast<LPARAM>(line.data()))));
    lines.push_back(Utf8(line));
  }
  return lines;
}

} // namespace

std::vector<std::string> WindowTest::ComboItems(const std::string &name) const {
  return ListTexts(Control(name), CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT);
}

std::vector<std::string> WindowTest::LogLines() const {
  return ListTexts(Control(kActivityLogList), LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT);
}

void WindowTest::ClickButton(const std::string &name) {
  SendMessageW(Control(name), BM_CLICK, 0, 0);
}

void WindowTest::ChooseMenuItem(const std::string &name) {
  // What the menu sends when the item is chosen.
  SendMessageW(window_->hwnd(), WM_COMMAND, MAKEWPARAM(MenuItemId(name), 0), 0);
}

bool WindowTest::Serve(const std::function<bool()> &done, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) continue;
      if (window_ && window_->PreTranslate(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

std::string WindowTest::Focused() const {
  // The innermost control that holds the focus: a combo box's edit field is the combo box's.
  for (HWND hwnd = GetFocus(); hwnd; hwnd = GetParent(hwnd)) {
    for (const auto &control : MainForm().controls) {
      if (Control(control.name) == hwnd) return control.name;
    }
  }
  return "";
}

} // namespace trevallo::ui::win32::testing
