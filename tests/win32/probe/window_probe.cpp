// Starts a program that shows the main window, waits for that window to be shown, checks it as a
// user first sees it (caption, visible, focus on "开始绘图"), closes it as the close button would
// and waits for the program to end by itself with exit code 0.
//   window_probe.exe PROGRAM.exe   exit code 0 when all held; the failure on the error stream
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct Search {
  DWORD process = 0;
  HWND found = nullptr;
};

BOOL CALLBACK FindOwnWindow(HWND hwnd, LPARAM context) {
  auto *search = reinterpret_cast<Search *>(context);
  DWORD process = 0;
  GetWindowThreadProcessId(hwnd, &process);
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  if (process == search->process && std::wstring(name) == L"TrevalloForm1" &&
      IsWindowVisible(hwnd)) {
    search->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

int Fail(const char *what) {
  std::fprintf(stderr, "window_probe: %s\n", what);
  return 1;
}

} // namespace

int wmain(int argc, wchar_t **argv) {
  if (argc != 2) return Fail("usage: window_probe.exe PROGRAM.exe");
  std::wstring command = L"\"" + std::wstring(argv[1]) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(argv[1], command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return Fail("the program does not start");
  }
  Search search{process.dwProcessId, nullptr};
  for (int i = 0; i < 300 && !search.found; ++i) {
    EnumWindows(FindOwnWindow, reinterpret_cast<LPARAM>(&search));
    if (!search.found) Sleep(100);
  }
  int result = 0;
  if (!search.found) {
    result = Fail("no main window within 30 s");
  } else {
    wchar_t caption[128] = {};
    GetWindowTextW(search.found, caption, 128);
    if (std::wstring(caption) != L"Trevallo1.0_Quenmar") result = Fail("wrong caption");
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    wchar_t focused[64] = {};
    if (GetGUIThreadInfo(process.dwThreadId, &gui) && gui.hwndFocus) {
      SendMessageW(gui.hwndFocus, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(focused));
    }
    if (std::wstring(focused) != L"开始绘图") result = Fail("the focus is not on 开始绘图");
    PostMessageW(search.found, WM_CLOSE, 0, 0);
  }
  DWORD exit_code = 1;
  if (WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 9);
    result = Fail("the program did not end after its window was closed");
  } else if (GetExitCodeProcess(process.hProcess, &exit_code) && exit_code != 0) {
    result = Fail("the program ended with a non-zero exit code");
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (result == 0) std::printf("window_probe: window shown, focus on 开始绘图, closed cleanly\n");
  return result;
}
