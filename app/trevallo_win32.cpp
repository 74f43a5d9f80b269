// trevallo.exe: the main window on Windows. The process exists to show the one window; it ends
// when the window is closed or the exit command runs.
#include <windows.h>

#include <ole2.h>

#include <exception>

#include "ui/win32/form_window.h"
#include "ui/win32/wide_text.h"

namespace {

// The manifest asks for per-monitor awareness already; where the call exists it says so again.
// A system that refuses (or lacks) it leaves the window at the system's scaling.
void AskForPerMonitorDpi() {
  using SetContextFn = BOOL(WINAPI *)(HANDLE);
  const auto set_context = reinterpret_cast<SetContextFn>(reinterpret_cast<void *>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
  if (set_context) set_context(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)));
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show_command) {
  AskForPerMonitorDpi();
  // The browser control and the common dialogs want OLE on the window's thread.
  const HRESULT ole = OleInitialize(nullptr);
  int code = 0;
  try {
    trevallo::ui::win32::FormWindow window;
    window.Start(show_command);
    code = window.RunMessageLoop();
  } catch (const std::exception &e) {
    MessageBoxW(nullptr, trevallo::ui::win32::Wide(e.what()).c_str(), L"Trevallo",
                MB_OK | MB_ICONERROR);
    code = 1;
  }
  if (SUCCEEDED(ole)) OleUninitialize();
  return code;
}
