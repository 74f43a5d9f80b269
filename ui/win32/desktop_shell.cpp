#include "desktop_shell.h"

#include <windows.h>

#include <shellapi.h>

#include "wide_text.h"

namespace trevallo::ui::win32 {

namespace {

// How long the program the shell started for an address is given to say it failed. One still
// working then has taken the page (a browser that stays open with it).
constexpr DWORD kVerdictMilliseconds = 1500;

// The shell's status (above 32: handed on), and where the shell started a program of its own for
// the address (Wine's winebrowser, a browser's launcher) that program's verdict: a non-zero exit
// within a few seconds is a page that was not opened.
std::int32_t Verdict(const SHELLEXECUTEINFOA &call, BOOL started) {
  if (!started) return static_cast<std::int32_t>(reinterpret_cast<INT_PTR>(call.hInstApp));
  if (!call.hProcess) return 42;
  DWORD exit_code = 0;
  const bool ended = WaitForSingleObject(call.hProcess, kVerdictMilliseconds) == WAIT_OBJECT_0;
  const bool failed = ended && GetExitCodeProcess(call.hProcess, &exit_code) && exit_code != 0;
  CloseHandle(call.hProcess);
  return failed ? SE_ERR_NOASSOC : 42;
}

} // namespace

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

// ShellExecuteA's six arguments, through its extended form, which also hands back the program
// the shell started.
std::int32_t DesktopShell::OpenAddress(const std::string &address) {
  const std::string file = AnsiText(address);
  SHELLEXECUTEINFOA call{};
  call.cbSize = sizeof call;
  call.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  call.hwnd = nullptr;
  call.lpVerb = nullptr;
  call.lpFile = file.c_str();
  call.lpParameters = nullptr;
  call.lpDirectory = nullptr;
  call.nShow = SW_SHOWNORMAL;
  return Verdict(call, ShellExecuteExA(&call));
}

bool DesktopShell::OpenFile(const std::string &path) {
  HINSTANCE result =
      ShellExecuteW(nullptr, L"open", Wide(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

} // namespace trevallo::ui::win32
