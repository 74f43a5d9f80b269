#include "desktop_shell.h"

#include <windows.h>

#include <shellapi.h>

#include "wide_text.h"

namespace trevallo::ui::win32 {

std::string AnsiText(const std::string &utf8) {
  const std::wstring wide = Wide(utf8);
  if (wide.empty()) return {};
  const int length = static_cast<int>(wide.size());
  const int size =
      WideCharToMultiByte(CP_ACP, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), length, text.data(), size, nullptr, nullptr);
  return text;
}

std::int32_t DesktopShell::OpenAddress(const std::string &address) {
  const std::string file = AnsiText(address);
  HINSTANCE result = ShellExecuteA(nullptr, nullptr, file.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  // The result is an HINSTANCE only for compatibility; its value is the status.
  return static_cast<std::int32_t>(reinterpret_cast<INT_PTR>(result));
}

bool DesktopShell::OpenFile(const std::string &path) {
  HINSTANCE result =
      ShellExecuteW(nullptr, L"open", Wide(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

} // namespace trevallo::ui::win32
