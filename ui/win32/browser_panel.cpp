#include "browser_panel.h"

#include <exdisp.h>
#include <oleauto.h>

#include "wide_text.h"

// atl.dll's hosting entry points; mingw-w64 ships their import library but no header for them.
extern "C" {
BOOL WINAPI AtlAxWinInit();
HRESULT WINAPI AtlAxGetControl(HWND window, IUnknown **control);
}

namespace trevallo::ui::win32 {

HWND AtlBrowserPanel::Create(HWND parent, int id) {
  if (!AtlAxWinInit()) return nullptr;
  // The ProgID as the window's text makes the host create the control without a page yet.
  return CreateWindowExW(0, L"AtlAxWin", L"Shell.Explorer.2",
                         WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, 0, 0, 0, 0, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleW(nullptr), nullptr);
}

void AtlBrowserPanel::Navigate(const std::string &address) {
  if (!window_) return;
  IUnknown *control = nullptr;
  if (FAILED(AtlAxGetControl(window_, &control)) || !control) return;
  IWebBrowser2 *browser = nullptr;
  if (SUCCEEDED(control->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void **>(&browser)))) {
    BSTR url = SysAllocString(Wide(address).c_str());
    VARIANT empty;
    VariantInit(&empty);
    browser->Navigate(url, &empty, &empty, &empty, &empty);
    SysFreeString(url);
    browser->Release();
  }
  control->Release();
}

} // namespace trevallo::ui::win32
