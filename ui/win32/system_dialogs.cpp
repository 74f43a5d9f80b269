#include "system_dialogs.h"

#include <commdlg.h>

#include <vector>

#include "ui/dialog_filter.h"
#include "ui/message_box_width.h"
#include "wide_text.h"

namespace trevallo::ui::win32 {

namespace {

// Longer than any path the dialog returns; GetOpenFileNameW fails with FNERR_BUFFERTOOSMALL
// otherwise.
constexpr size_t kPathBuffer = 32768;

// The fields both file dialogs take alike; `filter` and `path` must outlive the call.
OPENFILENAMEW DialogFields(HWND owner, const std::wstring &filter, std::vector<wchar_t> &path,
                           const std::wstring &folder) {
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = static_cast<DWORD>(path.size());
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  return dialog;
}

// The box being opened on this thread, caught as it is created to be widened for its title.
thread_local HHOOK box_hook = nullptr;

int TitleTextWidth(HWND box, const std::wstring &title) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return 0;
  HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
  HDC dc = GetDC(box);
  HGDIOBJ before = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, title.c_str(), static_cast<int>(title.size()), &size);
  SelectObject(dc, before);
  ReleaseDC(box, dc);
  DeleteObject(font);
  return size.cx;
}

BOOL CALLBACK ShiftButton(HWND child, LPARAM shift) {
  wchar_t kind[16] = {};
  GetClassNameW(child, kind, 16);
  if (lstrcmpiW(kind, L"Button") != 0) return TRUE;
  RECT at;
  GetWindowRect(child, &at);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT *>(&at), 2);
  SetWindowPos(child, nullptr, at.left + static_cast<int>(shift), at.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

// The system sizes a box by its text and buttons: one narrower than its title grows to it, the
// buttons kept in the middle.
void FitTitle(HWND box) {
  const int length = GetWindowTextLengthW(box);
  std::wstring title(static_cast<size_t>(length) + 1, L'\0');
  title.resize(static_cast<size_t>(GetWindowTextW(box, title.data(), length + 1)));
  TitleBarParts parts;
  parts.title = TitleTextWidth(box, title);
  parts.icon = GetSystemMetrics(SM_CXSMICON);
  parts.caption_button = GetSystemMetrics(SM_CXSIZE);
  parts.caption_buttons = 1; // a message box has its close button only
  const int needed = MessageBoxWidthForTitle(parts);
  RECT frame;
  GetWindowRect(box, &frame);
  const int width = frame.right - frame.left;
  if (width >= needed) return;
  const int grow = needed - width;
  SetWindowPos(box, nullptr, frame.left - grow / 2, frame.top, needed, frame.bottom - frame.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  EnumChildWindows(box, ShiftButton, grow / 2);
}

// The box's own procedure, while it is being shown.
thread_local WNDPROC box_procedure = nullptr;

// The system lays a box out on WM_INITDIALOG, which comes before it is shown on Windows and after
// it is activated under Wine: it is widened right after, either way.
LRESULT CALLBACK FitAfterLayout(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
  const WNDPROC own = box_procedure;
  const LRESULT result = CallWindowProcW(own, box, message, wparam, lparam);
  if (message == WM_INITDIALOG) FitTitle(box);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
    box_procedure = nullptr;
  }
  return result;
}

// The first dialog window created on this thread while the hook is set is the box.
LRESULT CALLBACK CatchBox(int code, WPARAM wparam, LPARAM lparam) {
  const LRESULT next = CallNextHookEx(box_hook, code, wparam, lparam);
  if (code == HCBT_CREATEWND && box_hook) {
    const auto *create = reinterpret_cast<const CBT_CREATEWNDW *>(lparam);
    const auto dialog_class = reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(32770));
    if (create->lpcs->lpszClass == dialog_class) {
      UnhookWindowsHookEx(box_hook);
      box_hook = nullptr;
      HWND box = reinterpret_cast<HWND>(wparam);
      box_procedure = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FitAfterLayout)));
    }
  }
  return next;
}

} // namespace

int ShowMessageBox(HWND owner, const std::string &text, const std::string &title, UINT style) {
  box_hook = SetWindowsHookExW(WH_CBT, CatchBox, nullptr, GetCurrentThreadId());
  const int answer = MessageBoxW(owner, Wide(text).c_str(), Wide(title).c_str(), style);
  if (box_hook) {
    UnhookWindowsHookEx(box_hook);
    box_hook = nullptr;
  }
  return answer;
}

std::wstring SystemFilter(const std::string &filter) {
  std::wstring text;
  for (const auto &entry : ParseDialogFilter(filter)) {
    text += Wide(entry.description);
    text += L'\0';
    for (size_t i = 0; i < entry.patterns.size(); ++i) {
      if (i > 0) text += L';';
      text += Wide(entry.patterns[i]);
    }
    text += L'\0';
  }
  text += L'\0';
  return text;
}

void OpenFileDialog::ShowOpen() {
  const std::wstring filter = SystemFilter(filter_);
  std::vector<wchar_t> path(kPathBuffer, L'\0');
  // The folder of the last choice, which the component remembers; the program sets none.
  const std::wstring folder = Wide(last_folder_);
  OPENFILENAMEW dialog = DialogFields(owner_, filter, path, folder);
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!GetOpenFileNameW(&dialog)) {
    file_name_.clear();
    return;
  }
  file_name_ = Utf8(path.data());
  if (dialog.nFileOffset > 0)
    last_folder_ = Utf8(std::wstring_view(path.data(), dialog.nFileOffset));
}

void MessageBoxes::Information(const std::string &text) {
  ShowMessageBox(owner_, text, "信息提示", MB_OK | MB_ICONINFORMATION);
}

void MessageBoxes::Error(const std::string &title, const std::string &text) {
  ShowMessageBox(owner_, text, title, MB_OK | MB_ICONERROR);
}

std::string SavePrompts::AskSavePath(const std::string &suggested, const std::string &filter) {
  const std::wstring system_filter = SystemFilter(filter);
  // A full path in the name field opens the dialog in its folder, the name shown alone.
  const std::wstring name = Wide(suggested);
  std::vector<wchar_t> path(kPathBuffer, L'\0');
  name.copy(path.data(), std::min(name.size(), path.size() - 1));
  OPENFILENAMEW dialog = DialogFields(owner_, system_filter, path, std::wstring());
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
  return GetSaveFileNameW(&dialog) ? Utf8(path.data()) : std::string();
}

SaveChangesAnswer SavePrompts::AskSaveChanges(const std::string &question) {
  const int answer = ShowMessageBox(owner_, question, "Trevallo", MB_YESNOCANCEL | MB_ICONWARNING);
  if (answer == IDYES) return SaveChangesAnswer::Save;
  if (answer == IDNO) return SaveChangesAnswer::Discard;
  return SaveChangesAnswer::Cancel;
}

bool OpenQuestionBox::AskOpen(const std::string &path) {
  const std::string text = "图表已保存到 " + path + "\n现在用默认程序打开吗？";
  return ShowMessageBox(owner_, text, "信息提示", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

} // namespace trevallo::ui::win32
