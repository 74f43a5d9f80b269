// The desktop's opener (xdg-open on Linux) as the window's shell. The address or path is handed
// over as one argument of a new process; no command shell reads it. The opener's exit tells
// whether a program took it: xdg-open fails when the desktop has no browser.
#pragma once

#include <QString>

#include "ui/window_ports.h"

namespace trevallo::ui::qt {

class DesktopShell : public Shell {
public:
  explicit DesktopShell(QString opener = "xdg-open") : opener_(std::move(opener)) {}
  // 42 once the opener has handed the address on, 31 (no program for it) when it could not start
  // or said it failed (a non-zero exit within a few seconds): the Windows shell's answers.
  std::int32_t OpenAddress(const std::string &address) override;
  bool OpenFile(const std::string &path) override;

private:
  bool Start(const QString &argument);
  QString opener_;
};

} // namespace trevallo::ui::qt
