// The Windows shell behind ui/'s Shell port: a web address through ShellExecuteA with the six
// arguments the link commands pass, a saved document through ShellExecuteW.
#pragma once

#include "ui/window_ports.h"

namespace trevallo::ui::win32 {

class DesktopShell : public Shell {
public:
  // ShellExecuteA(null, null, address in the system code page, null, null, SW_SHOWNORMAL).
  std::int32_t OpenAddress(const std::string &address) override;
  bool OpenFile(const std::string &path) override;
};

// UTF-8 as narrow text in the system's ANSI code page, which ShellExecuteA reads.
std::string AnsiText(const std::string &utf8);

} // namespace trevallo::ui::win32
