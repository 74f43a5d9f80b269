#include "form_window.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "browser_panel.h"
#include "desktop_shell.h"
#include "spreadsheet_choice.h"
#include "wide_text.h"

namespace trevallo::ui::win32 {

namespace {

constexpr UINT kRunTaskMessage = WM_APP + 1;
constexpr int kFirstControlId = 100;
constexpr int kFirstMenuItemId = 1000;
constexpr const wchar_t *kFrameClass = L"TrevalloFrame";
constexpr const wchar_t *kPictureClass = L"TrevalloPicture";
// The font of every control: none sets one of its own, so the standard interface font for
// Simplified Chinese at 9 points.
constexpr const wchar_t *kFontFace = L"宋体";
constexpr int kFontPoints = 9;
// Items a combo box's drop-down list shows before it scrolls.
constexpr int kDropDownItems = 8;

COLORREF ToColorRef(const Rgb &rgb) { return RGB(rgb.red, rgb.green, rgb.blue); }

// The DPI of the monitor that shows `hwnd`: GetDpiForWindow where the system has it, else the
// screen's.
int WindowDpi(HWND hwnd) {
  using GetDpiForWindowFn = UINT(WINAPI *)(HWND);
  static const auto get_dpi = reinterpret_cast<GetDpiForWindowFn>(
      reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (get_dpi && hwnd) {
    if (const UINT dpi = get_dpi(hwnd)) return static_cast<int>(dpi);
  }
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

BOOL AdjustForDpi(RECT *rect, DWORD style, DWORD ex_style, int dpi) {
  using AdjustFn = BOOL(WINAPI *)(RECT *, DWORD, BOOL, DWORD, UINT);
  static const auto adjust = reinterpret_cast<AdjustFn>(reinterpret_cast<void *>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
  if (adjust) return adjust(rect, style, TRUE, ex_style, static_cast<UINT>(dpi));
  return AdjustWindowRectEx(rect, style, TRUE, ex_style);
}

FormWindow *OwnerOf(HWND hwnd) {
  HWND root = GetAncestor(hwnd, GA_ROOT);
  return reinterpret_cast<FormWindow *>(GetWindowLongPtrW(root, GWLP_USERDATA));
}

std::wstring WindowText(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(std::max(copied, 0)));
  return text;
}

std::string FolderOf(const std::string &path) {
  const std::filesystem::path native(
      std::u8string(reinterpret_cast<const char8_t *>(path.data()), path.size()));
  const std::u8string folder = native.parent_path().u8string();
  return std::string(reinterpret_cast<const char *>(folder.data()), folder.size());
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

  if (!services_.cdl) {
    own_cdl_ = std::make_unique<OpenFileDialog>();
    own_cdl_->SetOwner(hwnd_);
    services_.cdl = own_cdl_.get();
  }
  if (!services_.messages) {
    own_messages_ = std::make_unique<MessageBoxes>();
    own_messages_->SetOwner(hwnd_);
    services_.messages = own_messages_.get();
  }
  if (!services_.shell) {
    own_shell_ = std::make_unique<DesktopShell>();
    services_.shell = own_shell_.get();
  }
  if (!services_.result_prompts) {
    own_prompts_ = std::make_unique<SavePrompts>();
    own_prompts_->SetOwner(hwnd_);
    services_.result_prompts = own_prompts_.get();
  }
  if (!services_.open_question) {
    own_question_ = std::make_unique<OpenQuestionBox>();
    own_question_->SetOwner(hwnd_);
    services_.open_question = own_question_.get();
  }
  if (!services_.engine) services_.engine = ChooseSpreadsheetEngine;

  commands_ = std::make_unique<MainWindowCommands>(
      WindowPorts{*this, *this, *services_.cdl, *services_.messages, *browser_, *services_.shell,
                  *this, *this, services_.engine});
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

void FormWindow::CreateMenus() {
  menu_ = CreateMenu();
  int id = kFirstMenuItemId;
  for (const auto &menu : form_.menus) {
    HMENU popup = CreatePopupMenu();
    for (const auto &item : menu.items) {
      AppendMenuW(popup, MF_STRING, static_cast<UINT_PTR>(id++), Wide(item.caption).c_str());
    }
    AppendMenuW(menu_, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup),
                Wide(menu.caption).c_str());
  }
  SetMenu(hwnd_, menu_);
}

void FormWindow::CreateControls() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  for (size_t i = 0; i < form_.controls.size(); ++i) {
    const ControlDescription &control = form_.controls[i];
    if (control.kind == ControlKind::FileDialog) continue; // a component without a window
    HWND parent = control.parent.empty() ? hwnd_ : Control(control.parent);
    const int id = kFirstControlId + static_cast<int>(i);
    const std::wstring text = Wide(control.text);
    const wchar_t *window_class = nullptr;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    DWORD ex_style = 0;
    switch (control.kind) {
    case ControlKind::Frame:
      window_class = kFrameClass;
      style |= WS_CLIPCHILDREN;
      ex_style = WS_EX_CONTROLPARENT;
      break;
    case ControlKind::Label:
      window_class = L"STATIC";
      style |= SS_LEFT | SS_NOPREFIX;
      break;
    case ControlKind::TextBox:
      window_class = L"EDIT";
      style |= WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT;
      ex_style = WS_EX_CLIENTEDGE;
      break;
    case ControlKind::ComboBox:
      window_class = L"COMBOBOX";
      style |= WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
      break;
    case ControlKind::ListBox:
      window_class = L"LISTBOX";
      style |= WS_TABSTOP | WS_VSCROLL | LBS_NOINTEGRALHEIGHT;
      ex_style = WS_EX_CLIENTEDGE;
      break;
    case ControlKind::CommandButton:
      window_class = L"BUTTON";
      style |= WS_TABSTOP | BS_PUSHBUTTON;
      break;
    case ControlKind::Picture: window_class = kPictureClass; break;
    case ControlKind::WebView: break;
    case ControlKind::FileDialog: break;
    }
    HWND hwnd = nullptr;
    if (control.kind == ControlKind::WebView) {
      browser_ = std::make_unique<AtlBrowserPanel>();
      hwnd = AtlBrowserPanel::Create(parent, id);
      browser_->SetWindow(hwnd);
      if (!hwnd) {
        // No WebBrowser control here: the panel keeps its place as an empty rectangle.
        hwnd =
            CreateWindowExW(0, L"STATIC", L"", style | WS_TABSTOP, 0, 0, 0, 0, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
      }
    } else {
      hwnd = CreateWindowExW(ex_style, window_class, text.c_str(), style, 0, 0, 0, 0, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    }
    if (!hwnd) {
      throw std::runtime_error("无法建立控件 " + control.name + "（错误 " +
                               std::to_string(GetLastError()) + "）");
    }
    // A combo box takes no text when it is created: its edit field gets it now.
    if (control.kind == ControlKind::ComboBox) SetWindowTextW(hwnd, text.c_str());
    controls_.push_back({&control, hwnd});
    by_name_.emplace(control.name, hwnd);
  }
}

// Each parent's children from the top of the stack to the bottom: every one goes right under the
// one before it.
void FormWindow::ApplyStacking() {
  for (const auto &stack : form_.stacking) {
    HWND above = HWND_TOP;
    for (const auto &name : stack.top_to_bottom) {
      HWND hwnd = Control(name);
      if (!hwnd) continue;
      SetWindowPos(hwnd, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      above = hwnd;
    }
  }
}

int FormWindow::Scale(int twips) const { return MulDiv(twips, dpi_, 1440); }

SIZE FormWindow::WindowSizeFor(int dpi) const {
  RECT rect{0, 0, MulDiv(form_.client_width, dpi, 1440), MulDiv(form_.client_height, dpi, 1440)};
  AdjustForDpi(&rect, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)),
               static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)), dpi);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

void FormWindow::Relayout(int dpi) {
  dpi_ = dpi > 0 ? dpi : 96;
  HFONT font = CreateFontW(-MulDiv(kFontPoints, dpi_, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                           GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE, kFontFace);
  for (const auto &control : controls_) {
    SendMessageW(control.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  if (font_) DeleteObject(font_);
  font_ = font;

  for (const auto &control : controls_) {
    const ControlDescription &d = *control.description;
    const int height = Scale(d.height);
    if (d.kind == ControlKind::ComboBox) {
      // The window's height is that of its edit field; the drop-down list is extra. The field's
      // height follows its item height: set it, measure, correct by what is still off.
      MoveWindow(control.hwnd, Scale(d.left), Scale(d.top), Scale(d.width),
                 height * (kDropDownItems + 1), FALSE);
      int item = std::max(1, height - 6);
      for (int attempt = 0; attempt < 2; ++attempt) {
        SendMessageW(control.hwnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), item);
        RECT field;
        GetWindowRect(control.hwnd, &field);
        const int off = height - (field.bottom - field.top);
        if (off == 0) break;
        item = std::max(1, item + off);
      }
      continue;
    }
    MoveWindow(control.hwnd, Scale(d.left), Scale(d.top), Scale(d.width), height, FALSE);
  }

  SIZE size = WindowSizeFor(dpi_);
  SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The frame and menu bar may take other sizes than the system's sums say (a menu bar that
  // wraps, metrics not scaled for this DPI): make up for them, so the client area is exact.
  for (int attempt = 0; attempt < 3; ++attempt) {
    RECT client;
    GetClientRect(hwnd_, &client);
    const int missing_width = Scale(form_.client_width) - client.right;
    const int missing_height = Scale(form_.client_height) - client.bottom;
    if (missing_width == 0 && missing_height == 0) break;
    size.cx += missing_width;
    size.cy += missing_height;
    SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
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
  commands_->Form_Load();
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

HBRUSH FormWindow::Brush(const Colour &colour, COLORREF fallback) {
  COLORREF value = fallback;
  if (colour.kind == Colour::Kind::Rgb) value = ToColorRef(colour.rgb);
  if (colour.kind == Colour::Kind::Face) value = GetSysColor(COLOR_BTNFACE);
  auto [found, added] = brushes_.try_emplace(value, nullptr);
  if (added) found->second = CreateSolidBrush(value);
  return found->second;
}

LRESULT FormWindow::ControlColour(HDC dc, HWND hwnd) {
  const ControlWindow *control = Find(hwnd);
  // A combo box's edit field asks for its colours through the combo box.
  if (!control) control = Find(GetParent(hwnd));
  if (!control) return 0;
  const ControlDescription &d = *control->description;
  const COLORREF text = d.foreground.kind == Colour::Kind::Rgb ? ToColorRef(d.foreground.rgb)
                                                               : GetSysColor(COLOR_WINDOWTEXT);
  const COLORREF fallback = d.kind == ControlKind::Label || d.kind == ControlKind::CommandButton
                                ? GetSysColor(COLOR_BTNFACE)
                                : GetSysColor(COLOR_WINDOW);
  HBRUSH brush = Brush(d.background, fallback);
  LOGBRUSH info{};
  GetObjectW(brush, sizeof info, &info);
  SetTextColor(dc, text);
  SetBkColor(dc, info.lbColor);
  return reinterpret_cast<LRESULT>(brush);
}

void FormWindow::PaintBackground(HDC dc) {
  RECT client;
  GetClientRect(hwnd_, &client);
  FillRect(dc, &client, Brush(form_.background, GetSysColor(COLOR_BTNFACE)));
  // The window picture at its natural size (in device-independent pixels) from the top-left
  // corner, neither stretched nor tiled.
  const RECT picture{0, 0, MulDiv(window_picture_.width(), dpi_, 96),
                     MulDiv(window_picture_.height(), dpi_, 96)};
  window_picture_.Draw(dc, picture);
}

void FormWindow::PaintFrame(HWND frame, HDC dc) {
  const ControlWindow *control = Find(frame);
  if (!control) return;
  const ControlDescription &d = *control->description;
  RECT rect;
  GetClientRect(frame, &rect);
  HBRUSH brush = Brush(d.background, GetSysColor(COLOR_BTNFACE));
  FillRect(dc, &rect, brush);
  HGDIOBJ previous = SelectObject(dc, font_);
  const std::wstring caption = Wide(d.text);
  SIZE text{};
  GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
  RECT border = rect;
  border.top += text.cy / 2;
  DrawEdge(dc, &border, EDGE_ETCHED, BF_RECT);
  LOGBRUSH info{};
  GetObjectW(brush, sizeof info, &info);
  SetBkColor(dc, info.lbColor);
  SetTextColor(dc, d.foreground.kind == Colour::Kind::Rgb ? ToColorRef(d.foreground.rgb)
                                                          : GetSysColor(COLOR_WINDOWTEXT));
  const int inset = MulDiv(8, dpi_, 96);
  RECT caption_rect{inset, 0, inset + text.cx + 2, text.cy};
  ExtTextOutW(dc, inset + 1, 0, ETO_OPAQUE, &caption_rect, caption.c_str(),
              static_cast<UINT>(caption.size()), nullptr);
  SelectObject(dc, previous);
}

LRESULT CALLBACK FormWindow::FrameProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  FormWindow *owner = OwnerOf(hwnd);
  switch (message) {
  case WM_ERASEBKGND: return 1;
  case WM_PAINT: {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    if (owner) owner->PaintFrame(hwnd, dc);
    EndPaint(hwnd, &paint);
    return 0;
  }
  // What the children inside a frame tell their parent is the window's affair.
  case WM_COMMAND:
  case WM_NOTIFY:
  case WM_CTLCOLOREDIT:
  case WM_CTLCOLORSTATIC:
  case WM_CTLCOLORLISTBOX:
  case WM_CTLCOLORBTN: return SendMessageW(GetAncestor(hwnd, GA_ROOT), message, wparam, lparam);
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

LRESULT CALLBACK FormWindow::PictureProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_ERASEBKGND) return 1;
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    RECT rect;
    GetClientRect(hwnd, &rect);
    if (FormWindow *owner = OwnerOf(hwnd)) {
      const ControlWindow *control = owner->Find(hwnd);
      const Bitmap &bitmap = control && control->description->picture == Picture::Panel
                                 ? owner->panel_picture_
                                 : owner->window_picture_;
      bitmap.Draw(dc, rect);
    }
    EndPaint(hwnd, &paint);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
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

void FormWindow::OnCommand(WPARAM wparam, LPARAM lparam) {
  // The window takes no input while a run works.
  if (!commands_ || commands_->running()) return;
  const int id = LOWORD(wparam);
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
  HWND list = Control("List1");
  const LRESULT index =
      SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(line).c_str()));
  if (index >= 0) SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
}

void FormWindow::AddComboItem(const std::string &combo, const std::string &item) {
  // Adding an item neither selects it nor changes the text the box shows.
  SendMessageW(Control(combo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
}

void FormWindow::SetRunning(bool running) {
  if (!hwnd_) return;
  if (running) {
    focus_before_run_ = GetFocus();
    SetWindowTextW(hwnd_, Wide(RunningCaption(form_, 0, 0)).c_str());
    // Disabled, the window takes no input; its message loop keeps it painting and answering.
    EnableWindow(hwnd_, FALSE);
  } else {
    EnableWindow(hwnd_, TRUE);
    SetWindowTextW(hwnd_, Wide(form_.caption).c_str());
    if (focus_before_run_ && IsWindow(focus_before_run_)) SetFocus(focus_before_run_);
    focus_before_run_ = nullptr;
  }
}

void FormWindow::ShowProgress(int chart, int total) {
  if (hwnd_) SetWindowTextW(hwnd_, Wide(RunningCaption(form_, chart, total)).c_str());
}

// After a run of the embedded engine: the Save step, beside the data workbook, until the result
// is saved or the user lets it go; then the offer to open it.
void FormWindow::ShowResult(std::shared_ptr<ResultDocument> result) {
  if (!result) return; // Excel keeps its result open itself
  if (own_prompts_) own_prompts_->SetFolder(FolderOf(commands_->sources().paths.wenjian));
  ResultCommands saving(result, *services_.result_prompts, *services_.messages, *services_.shell);
  while (!saving.SaveAs()) {
    if (services_.result_prompts->AskSaveChanges(SaveChangesQuestion(result->Title())) ==
        SaveChangesAnswer::Discard) {
      return;
    }
  }
  const std::string &path = saving.saved_path();
  if (services_.open_question->AskOpen(path) && !services_.shell->OpenFile(path)) {
    services_.messages->Error(kOpenFailedTitle, "无法用默认程序打开 " + path);
  }
}

void FormWindow::CloseWindow() {
  if (hwnd_) DestroyWindow(hwnd_);
}

} // namespace trevallo::ui::win32
