// Starts a program that shows the main window, waits for that window to be shown, checks it as a
// user first sees it (caption, visible, focus on "开始绘图"), optionally takes its picture as the
// screen shows it, closes it as the close button would and waits for the program to end by itself
// with exit code 0.
//   window_probe.exe [--picture OUT.png] PROGRAM.exe
// Exit code 0 when all held; the failure on the error stream.
#include <windows.h>

#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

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

void PutBigEndian(std::vector<unsigned char> &out, unsigned long value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<unsigned char>(value >> shift));
}

void PutChunk(std::FILE *file, const char *type, const std::vector<unsigned char> &data) {
  std::vector<unsigned char> chunk;
  PutBigEndian(chunk, static_cast<unsigned long>(data.size()));
  chunk.insert(chunk.end(), type, type + 4);
  chunk.insert(chunk.end(), data.begin(), data.end());
  PutBigEndian(chunk, crc32(0, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4)));
  std::fwrite(chunk.data(), 1, chunk.size(), file);
}

// The window's rectangle of the screen as an RGB PNG.
bool TakePicture(HWND window, const wchar_t *path) {
  RECT rect;
  GetWindowRect(window, &rect);
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height; // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void *bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  GdiFlush();
  std::vector<unsigned char> raw;
  raw.reserve(static_cast<size_t>(height) * (width * 3 + 1));
  const auto *pixels = static_cast<const unsigned char *>(bits);
  for (int y = 0; y < height; ++y) {
    raw.push_back(0); // no filter
    for (int x = 0; x < width; ++x) {
      const unsigned char *bgra = pixels + (static_cast<size_t>(y) * width + x) * 4;
      raw.insert(raw.end(), {bgra[2], bgra[1], bgra[0]});
    }
  }
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);

  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<unsigned char> packed(packed_size);
  if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
    return false;
  packed.resize(packed_size);
  std::FILE *file = _wfopen(path, L"wb");
  if (!file) return false;
  static const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::fwrite(signature, 1, sizeof signature, file);
  std::vector<unsigned char> header;
  PutBigEndian(header, static_cast<unsigned long>(width));
  PutBigEndian(header, static_cast<unsigned long>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB
  PutChunk(file, "IHDR", header);
  PutChunk(file, "IDAT", packed);
  PutChunk(file, "IEND", {});
  return std::fclose(file) == 0;
}

} // namespace

int wmain(int argc, wchar_t **argv) {
  const wchar_t *picture = nullptr;
  if (argc == 4 && std::wstring(argv[1]) == L"--picture") {
    picture = argv[2];
    argv += 2;
    argc -= 2;
  }
  if (argc != 2) return Fail("usage: window_probe.exe [--picture OUT.png] PROGRAM.exe");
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
    // The window is shown a moment before the focus is put on its button.
    wchar_t focused[64] = {};
    for (int i = 0; i < 100 && std::wstring(focused) != L"开始绘图"; ++i) {
      GUITHREADINFO gui{};
      gui.cbSize = sizeof gui;
      if (GetGUIThreadInfo(process.dwThreadId, &gui) && gui.hwndFocus) {
        SendMessageW(gui.hwndFocus, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(focused));
      }
      if (std::wstring(focused) != L"开始绘图") Sleep(50);
    }
    if (std::wstring(focused) != L"开始绘图") result = Fail("the focus is not on 开始绘图");
    if (picture) {
      SetForegroundWindow(search.found);
      Sleep(1500); // painted, fonts and pictures in place
      if (!TakePicture(search.found, picture)) result = Fail("the picture could not be written");
    }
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
