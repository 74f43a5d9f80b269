// The browser panel: the system's WebBrowser control hosted by ATL's "AtlAxWin" window class. Its
// failures are not reported: without the control the panel stays an empty rectangle.
#pragma once

#include <windows.h>

#include "ui/window_ports.h"

namespace trevallo::ui::win32 {

class AtlBrowserPanel : public BrowserPanel {
public:
  // A child of `parent` with the control id `id`; null when ATL's class cannot be registered.
  static HWND Create(HWND parent, int id);

  void SetWindow(HWND window) { window_ = window; }
  void Navigate(const std::string &address) override;

private:
  HWND window_ = nullptr;
};

} // namespace trevallo::ui::win32
