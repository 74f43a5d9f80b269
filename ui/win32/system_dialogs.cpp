#include "system_dialogs.h"

#include <commdlg.h>

#include <vector>

#include "ui/dialog_filter.h"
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

} // namespace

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
  MessageBoxW(owner_, Wide(text).c_str(), L"信息提示", MB_OK | MB_ICONINFORMATION);
}

void MessageBoxes::Error(const std::string &title, const std::string &text) {
  MessageBoxW(owner_, Wide(text).c_str(), Wide(title).c_str(), MB_OK | MB_ICONERROR);
}

std::string SavePrompts::AskSavePath(const std::string &suggested_name, const std::string &filter) {
  const std::wstring system_filter = SystemFilter(filter);
  const std::wstring folder = Wide(folder_);
  const std::wstring suggested = Wide(suggested_name);
  std::vector<wchar_t> path(kPathBuffer, L'\0');
  suggested.copy(path.data(), std::min(suggested.size(), path.size() - 1));
  OPENFILENAMEW dialog = DialogFields(owner_, system_filter, path, folder);
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
  return GetSaveFileNameW(&dialog) ? Utf8(path.data()) : std::string();
}

SaveChangesAnswer SavePrompts::AskSaveChanges(const std::string &question) {
  const int answer =
      MessageBoxW(owner_, Wide(question).c_str(), L"Trevallo", MB_YESNOCANCEL | MB_ICONWARNING);
  if (answer == IDYES) return SaveChangesAnswer::Save;
  if (answer == IDNO) return SaveChangesAnswer::Discard;
  return SaveChangesAnswer::Cancel;
}

bool OpenQuestionBox::AskOpen(const std::string &path) {
  const std::wstring text = L"图表已保存到 " + Wide(path) + L"\n现在用默认程序打开吗？";
  return MessageBoxW(owner_, text.c_str(), L"信息提示", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

} // namespace trevallo::ui::win32
