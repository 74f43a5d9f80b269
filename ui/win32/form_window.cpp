#include "form_window.h"

#include <algorithm>
#include <stdexcept>

#include <shellapi.h>

#include "browser_panel.h"
#include "desktop_shell.h"
#include "form_window_parts.h"
#include "spreadsheet_choice.h"
#include "ui/button_keys.h"
#include "ui/given_or_own.h"
#include "wide_text.h"

namespace trevallo::ui::win32 {

namespace {

constexpr UINT kRunTaskMessage = WM_APP + 1;

std::wstring WindowText(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(std::max(copied, 0)));
  return text;
}

// The files of a drop, as native paths (UTF-8); the drop's memory is freed.
std::vector<std::string> DroppedFiles(HDROP drop) {
  std::vector<std::string> files;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    std::wstring name(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
    name.resize(DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size())));
    files.push_back(Utf8(name));
  }
  DragFinish(drop);
  return files;
}

// A system dialog made modal to `owner`.
template <class Dialog> auto OwnedBy(HWND owner) {
  return [owner] {
    auto dialog = std::make_unique<Dialog>();
    dialog->SetOwner(owner);
    return dialog;
  };
}

} // namespace

int ControlId(std::string_view name) {
  const auto &controls = MainForm().controls;
  for (size_t i = 0; i < controls.size(); ++i) {
    if (controls[i].name == name) return kFirstControlId + static_cast<int>(i);
  }
  return 0;
}

int MenuItemId(std::string_view name) {
  if (name == kStatsSheetItemName) return kStatsSheetMenuItemId;
  int id = kFirstMenuItemId;
  for (const auto &menu : MainForm().menus) {
    for (const auto &item : menu.items) {
      if (item.name == name) return id;
      ++id;
    }
  }
  return 0;
}

FormWindow::FormWindow(WindowServices services)
    : form_(MainForm()), services_(std::move(services)) {
  RegisterClasses();
  window_picture_ = LoadPictureResource(form_.PictureOf(form_.background_picture).resource);
  panel_picture_ = LoadPictureResource(form_.PictureOf(Picture::Panel).resource);

  const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  hwnd_ = CreateWindowExW(WS_EX_CONTROLPARENT, kFormWindowClass, Wide(form_.caption).c_str(), style,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                          nullptr, GetModuleHandleW(nullptr), this);
  if (!hwnd_) {
    throw std::runtime_error("无法建立主窗口（错误 " + std::to_string(GetLastError()) + "）");
  }
  task_window_ = hwnd_;
  CreateMenus();
  CreateControls();
  ApplyStacking();
  Relayout(WindowDpi(hwnd_));
  UseSystemServices();
  commands_ = std::make_unique<MainWindowCommands>(
      WindowPorts{*this, *this, *services_.open_dialog, *services_.messages, *browser_,
                  *services_.shell, *this, *this, services_.engine});
  // Files dropped on any of its controls come to the window, which none of them accepts itself.
  DragAcceptFiles(hwnd_, TRUE);
}

// The system's own in place of every service not given, the dialogs modal to this window.
void FormWindow::UseSystemServices() {
  auto &s = services_;
  s.open_dialog = GivenOrOwn(s.open_dialog, own_open_dialog_, OwnedBy<OpenFileDialog>(hwnd_));
  s.messages = GivenOrOwn(s.messages, own_messages_, OwnedBy<MessageBoxes>(hwnd_));
  s.shell = GivenOrOwn(s.shell, own_shell_, [] { return std::make_unique<DesktopShell>(); });
  s.result_prompts = GivenOrOwn(s.result_prompts, own_prompts_, OwnedBy<SavePrompts>(hwnd_));
  s.open_question = GivenOrOwn(s.open_question, own_question_, OwnedBy<OpenQuestionBox>(hwnd_));
  if (!s.engine) s.engine = ChooseSpreadsheetEngine;
}

FormWindow::~FormWindow() {
  // A run still working finishes first: its outcome is dropped with the commands.
  commands_.reset();
  if (hwnd_ && IsWindow(hwnd_)) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  if (font_) DeleteObject(font_);
  for (auto &[colour, brush] : brushes_)
    DeleteObject(brush);
}

void FormWindow::RegisterClasses() {
  static const bool registered = [] {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = &FormWindow::WindowProc;
    form.hInstance = instance;
    form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    form.hIcon = LoadIconW(instance, L"TREVALLO");
    form.hIconSm = static_cast<HICON>(LoadImageW(instance, L"TREVALLO", IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON),
                                                 GetSystemMetrics(SM_CYSMICON), 0));
    form.lpszClassName = kFormWindowClass;
    RegisterClassExW(&form);

    WNDCLASSEXW frame{};
    frame.cbSize = sizeof frame;
    frame.lpfnWndProc = &FormWindow::FrameProc;
    frame.hInstance = instance;
    frame.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    frame.lpszClassName = kFrameClass;
    RegisterClassExW(&frame);

    WNDCLASSEXW picture = frame;
    picture.lpfnWndProc = &FormWindow::PictureProc;
    picture.lpszClassName = kPictureClass;
    RegisterClassExW(&picture);
    return true;
  }();
  (void)registered;
}

HWND FormWindow::Control(std::string_view name) const {
  const auto found = by_name_.find(name);
  return found == by_name_.end() ? nullptr : found->second;
}

const FormWindow::ControlWindow *FormWindow::Find(HWND hwnd) const {
  for (const auto &control : controls_) {
    if (control.hwnd == hwnd) return &control;
  }
  return nullptr;
}

void FormWindow::Start(int show_command) {
  commands_->OnLoad();
  ShowWindow(hwnd_, show_command);
  UpdateWindow(hwnd_);
  SetFocus(Control(form_.initial_focus));
}

bool FormWindow::PreTranslate(MSG &message) {
  if (!hwnd_ || !IsWindow(hwnd_)) return false;
  const bool ours = message.hwnd == hwnd_ || IsChild(hwnd_, message.hwnd);
  if (ours && message.message == WM_KEYDOWN && message.wParam == VK_TAB &&
      !(GetKeyState(VK_CONTROL) & 0x8000) && !(GetKeyState(VK_MENU) & 0x8000)) {
    MoveFocus((GetKeyState(VK_SHIFT) & 0x8000) != 0);
    return true;
  }
  // Enter on a focused command button presses it; the dialog keys would send IDOK for it, which
  // no control of the form answers. Space is the button's own.
  if (ours && message.message == WM_KEYDOWN && message.wParam == VK_RETURN &&
      PressesFocusedButton(Key::Return)) {
    const ControlWindow *focused = Find(message.hwnd);
    if (focused && focused->description->kind == ControlKind::CommandButton) {
      SendMessageW(message.hwnd, BM_CLICK, 0, 0);
      return true;
    }
  }
  return IsDialogMessageW(hwnd_, &message) != FALSE;
}

int FormWindow::RunMessageLoop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (PreTranslate(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

void FormWindow::MoveFocus(bool backwards) {
  const auto &order = form_.focus_order;
  if (order.empty()) return;
  HWND focus = GetFocus();
  int current = -1;
  for (size_t i = 0; i < order.size(); ++i) {
    HWND control = Control(order[i]);
    if (control && focus && (control == focus || IsChild(control, focus))) {
      current = static_cast<int>(i);
      break;
    }
  }
  const int count = static_cast<int>(order.size());
  const int next =
      current < 0 ? (backwards ? count - 1 : 0) : (current + (backwards ? count - 1 : 1)) % count;
  SetFocus(Control(order[static_cast<size_t>(next)]));
}

LRESULT CALLBACK FormWindow::WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto *create = reinterpret_cast<CREATESTRUCTW *>(lparam);
    auto *window = static_cast<FormWindow *>(create->lpCreateParams);
    window->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
  }
  auto *window = reinterpret_cast<FormWindow *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!window) return DefWindowProcW(hwnd, message, wparam, lparam);
  return window->Handle(hwnd, message, wparam, lparam);
}

LRESULT FormWindow::Handle(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
  case WM_ERASEBKGND: PaintBackground(reinterpret_cast<HDC>(wparam)); return 1;
  case WM_CTLCOLOREDIT:
  case WM_CTLCOLORSTATIC:
  case WM_CTLCOLORLISTBOX:
    if (LRESULT brush =
            ControlColour(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam)))
      return brush;
    break;
  case WM_COMMAND: OnCommand(wparam, lparam); return 0;
  case WM_DROPFILES:
    if (commands_) commands_->OnDropFiles(DroppedFiles(reinterpret_cast<HDROP>(wparam)));
    return 0;
  case kRunTaskMessage: RunTasks(); return 0;
  case WM_DPICHANGED: {
    Relayout(HIWORD(wparam));
    const auto *suggested = reinterpret_cast<const RECT *>(lparam);
    if (suggested) {
      SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return 0;
  }
  case WM_CLOSE:
    // A close while a run works would drop its outcome unseen: the stop button ends a run.
    if (commands_ && commands_->running()) return 0;
    break;
  case WM_SETCURSOR:
    if (commands_ && commands_->running()) {
      SetCursor(LoadCursorW(nullptr, IDC_APPSTARTING));
      return TRUE;
    }
    break;
  case WM_DESTROY:
    task_window_ = nullptr;
    hwnd_ = nullptr;
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// A click on a button or a menu item goes to the commands by the id of what was clicked.
void FormWindow::OnCommand(WPARAM wparam, LPARAM lparam) {
  if (!commands_) return;
  const int id = LOWORD(wparam);
  if (lparam == 0 && HIWORD(wparam) == 0 && id == kStatsSheetMenuItemId) {
    const bool on = !commands_->stats_sheet();
    commands_->SetStatsSheet(on);
    CheckMenuItem(menu_, kStatsSheetMenuItemId, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
    return;
  }
  if (lparam == 0 && HIWORD(wparam) == 0) {
    int item_id = kFirstMenuItemId;
    for (const auto &menu : form_.menus) {
      for (const auto &item : menu.items) {
        if (item_id++ == id) return commands_->Click(item.name);
      }
    }
    return;
  }
  if (HIWORD(wparam) != BN_CLICKED) return;
  const ControlWindow *control = Find(reinterpret_cast<HWND>(lparam));
  if (control && control->description->kind == ControlKind::CommandButton) {
    commands_->Click(control->description->name);
  }
}

void FormWindow::Post(std::function<void()> task) {
  {
    std::lock_guard lock(tasks_mutex_);
    tasks_.push_back(std::move(task));
  }
  if (HWND hwnd = task_window_) PostMessageW(hwnd, kRunTaskMessage, 0, 0);
}

void FormWindow::RunTasks() {
  for (;;) {
    std::function<void()> task;
    {
      std::lock_guard lock(tasks_mutex_);
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();
  }
}

std::string FormWindow::Read(ChartRunField field) {
  return Utf8(WindowText(Control(FieldControl(field))));
}

void FormWindow::Append(const std::string &line) {
  HWND list = Control(kActivityLogList);
  const LRESULT index =
      SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(line).c_str()));
  if (index >= 0) SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
}

void FormWindow::AddComboItem(const std::string &combo, const std::string &item) {
  // Adding an item neither selects it nor changes the text the box shows.
  SendMessageW(Control(combo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
}

// While a run works every control but the stop button is disabled, and the menus with them: the
// window takes no other input, and its message loop keeps it painting and answering.
void FormWindow::EnableForm(bool enable) {
  for (const auto &control : controls_) {
    // Labels take no input; greyed, the contact line would only look broken.
    const ControlDescription &d = *control.description;
    if (d.parent.empty() && !d.run_only && d.kind != ControlKind::Label) {
      EnableWindow(control.hwnd, enable ? TRUE : FALSE);
    }
  }
  const int menus = GetMenuItemCount(menu_);
  for (int i = 0; i < menus; ++i) {
    EnableMenuItem(menu_, static_cast<UINT>(i), MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED));
  }
  DrawMenuBar(hwnd_);
}

void FormWindow::SetRunning(bool running) {
  if (!hwnd_) return;
  HWND stop = Control(kStopRunButton);
  if (running) {
    focus_before_run_ = GetFocus();
    SetWindowTextW(hwnd_, Wide(RunningCaption(form_, 0, 0)).c_str());
    EnableForm(false);
    ShowWindow(stop, SW_SHOWNA);
    SetFocus(stop);
  } else {
    ShowWindow(stop, SW_HIDE);
    EnableForm(true);
    SetWindowTextW(hwnd_, Wide(form_.caption).c_str());
    if (focus_before_run_ && IsWindow(focus_before_run_)) SetFocus(focus_before_run_);
    focus_before_run_ = nullptr;
  }
}

void FormWindow::ShowReading(int sheet, int total) {
  if (hwnd_) SetWindowTextW(hwnd_, Wide(ReadingCaption(form_, sheet, total)).c_str());
}

void FormWindow::ShowProgress(int chart, int total) {
  if (hwnd_) SetWindowTextW(hwnd_, Wide(RunningCaption(form_, chart, total)).c_str());
}

void FormWindow::ShowRunEnded() {
  if (!hwnd_) return;
  SetWindowTextW(hwnd_, Wide(form_.caption).c_str());
  HWND stop = Control(kStopRunButton);
  if (GetFocus() == stop) SetFocus(hwnd_);
  ShowWindow(stop, SW_HIDE);
}

// The keyboard and mouse messages queued for this thread's windows while the run worked.
void FormWindow::DiscardPendingInput() {
  MSG message;
  while (PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
  }
  while (PeekMessageW(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
  }
}

void FormWindow::FocusControl(const std::string &control) {
  if (HWND hwnd = Control(control)) SetFocus(hwnd);
}

// The result's Save step, beside the data workbook.
void FormWindow::ShowResult(std::shared_ptr<ResultDocument> result) {
  ResultCommands saving(std::move(result), *services_.result_prompts, *services_.messages,
                        *services_.shell, commands_->sources().paths);
  saving.OnSaved(commands_->SavedLogger());
  if (saving.SaveUnlessLetGo()) saving.OfferToOpen(*services_.open_question);
}

void FormWindow::CloseWindow() {
  if (hwnd_) DestroyWindow(hwnd_);
}

} // namespace trevallo::ui::win32
