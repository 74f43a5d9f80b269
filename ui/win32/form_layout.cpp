// FormWindow's controls and menus, made from the form table, and their layout at a DPI.
#include <algorithm>
#include <stdexcept>

#include "browser_panel.h"
#include "form_window.h"
#include "form_window_parts.h"
#include "wide_text.h"

namespace trevallo::ui::win32 {

namespace {

// The font of every control: none sets one of its own, so the standard interface font for
// Simplified Chinese at 9 points.
constexpr const wchar_t *kFontFace = L"宋体";
constexpr int kFontPoints = 9;
// Items a combo box's drop-down list shows before it scrolls.
constexpr int kDropDownItems = 8;

BOOL AdjustForDpi(RECT *rect, DWORD style, DWORD ex_style, int dpi) {
  using AdjustFn = BOOL(WINAPI *)(RECT *, DWORD, BOOL, DWORD, UINT);
  static const auto adjust = reinterpret_cast<AdjustFn>(reinterpret_cast<void *>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
  if (adjust) return adjust(rect, style, TRUE, ex_style, static_cast<UINT>(dpi));
  return AdjustWindowRectEx(rect, style, TRUE, ex_style);
}

struct WindowClass {
  const wchar_t *name = nullptr;
  DWORD style = 0;
  DWORD ex_style = 0;
};

// The system's (or the window's own) class of a kind of control, with the styles it adds.
WindowClass ClassOf(ControlKind kind) {
  switch (kind) {
  case ControlKind::Frame: return {kFrameClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT};
  case ControlKind::Label: return {L"STATIC", SS_LEFT | SS_NOPREFIX, 0};
  case ControlKind::TextBox:
    return {L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT, WS_EX_CLIENTEDGE};
  case ControlKind::ComboBox:
    return {L"COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0};
  case ControlKind::ListBox:
    return {L"LISTBOX", WS_TABSTOP | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE};
  case ControlKind::CommandButton: return {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0};
  case ControlKind::Picture: return {kPictureClass, 0, 0};
  case ControlKind::WebView:
  case ControlKind::FileDialog: break;
  }
  return {};
}

HMENU IdOf(int id) { return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)); }

} // namespace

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
  // Beside the form's menus: the switch of the characteristic-values sheet.
  HMENU stats = CreatePopupMenu();
  AppendMenuW(stats, MF_STRING | MF_UNCHECKED, kStatsSheetMenuItemId,
              Wide(kStatsSheetItemCaption).c_str());
  AppendMenuW(menu_, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(stats),
              Wide(kStatsMenuCaption).c_str());
  SetMenu(hwnd_, menu_);
}

void FormWindow::CreateControls() {
  for (size_t i = 0; i < form_.controls.size(); ++i) {
    const ControlDescription &control = form_.controls[i];
    if (control.kind == ControlKind::FileDialog) continue; // a component without a window
    HWND parent = control.parent.empty() ? hwnd_ : Control(control.parent);
    HWND hwnd = CreateControl(control, parent, kFirstControlId + static_cast<int>(i));
    if (!hwnd) {
      throw std::runtime_error("无法建立控件 " + control.name + "（错误 " +
                               std::to_string(GetLastError()) + "）");
    }
    controls_.push_back({&control, hwnd});
    by_name_.emplace(control.name, hwnd);
  }
}

HWND FormWindow::CreateControl(const ControlDescription &control, HWND parent, int id) {
  const WindowClass window_class = ClassOf(control.kind);
  // A control of the run alone shows only while a run works.
  const DWORD style =
      WS_CHILD | (control.run_only ? 0 : WS_VISIBLE) | WS_CLIPSIBLINGS | window_class.style;
  if (control.kind == ControlKind::WebView) return CreateBrowserPanel(parent, id, style);
  const std::wstring text = Wide(control.text);
  HWND hwnd = CreateWindowExW(window_class.ex_style, window_class.name, text.c_str(), style, 0, 0,
                              0, 0, parent, IdOf(id), GetModuleHandleW(nullptr), nullptr);
  // A combo box takes no text when it is created: its edit field gets it now.
  if (hwnd && control.kind == ControlKind::ComboBox) SetWindowTextW(hwnd, text.c_str());
  return hwnd;
}

HWND FormWindow::CreateBrowserPanel(HWND parent, int id, DWORD style) {
  browser_ = std::make_unique<AtlBrowserPanel>();
  HWND hwnd = AtlBrowserPanel::Create(parent, id);
  browser_->SetWindow(hwnd);
  if (hwnd) return hwnd;
  // No WebBrowser control here: the panel keeps its place as an empty rectangle.
  return CreateWindowExW(0, L"STATIC", L"", style | WS_TABSTOP, 0, 0, 0, 0, parent, IdOf(id),
                         GetModuleHandleW(nullptr), nullptr);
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
  ApplyFont();
  for (const auto &control : controls_) {
    const ControlDescription &d = *control.description;
    if (d.kind == ControlKind::ComboBox) {
      SizeComboBox(control.hwnd, d);
    } else {
      MoveWindow(control.hwnd, Scale(d.left), Scale(d.top), Scale(d.width), Scale(d.height), FALSE);
    }
  }
  FitClientArea();
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void FormWindow::ApplyFont() {
  HFONT font = CreateFontW(-MulDiv(kFontPoints, dpi_, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                           GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE, kFontFace);
  for (const auto &control : controls_) {
    SendMessageW(control.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  if (font_) DeleteObject(font_);
  font_ = font;
}

// The window's height is that of its edit field; the drop-down list is extra. The field's height
// follows its item height: set it, measure, correct by what is still off.
void FormWindow::SizeComboBox(HWND combo, const ControlDescription &d) {
  const int height = Scale(d.height);
  MoveWindow(combo, Scale(d.left), Scale(d.top), Scale(d.width), height * (kDropDownItems + 1),
             FALSE);
  int item = std::max(1, height - 6);
  for (int attempt = 0; attempt < 2; ++attempt) {
    SendMessageW(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), item);
    RECT field;
    GetWindowRect(combo, &field);
    const int off = height - (field.bottom - field.top);
    if (off == 0) break;
    item = std::max(1, item + off);
  }
}

// The frame and menu bar may take other sizes than the system's sums say (a menu bar that wraps,
// metrics not scaled for this DPI): make up for them, so the client area is exact.
void FormWindow::FitClientArea() {
  SIZE size = WindowSizeFor(dpi_);
  SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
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
}

} // namespace trevallo::ui::win32
