// The Windows shell behind ui/'s Shell port: a web address with the six arguments the link
// commands pass to ShellExecuteA, a saved document through ShellExecuteW. A program the shell
// starts for the address and that fails at once (Wine's winebrowser without a browser) is a
// failure too, so the user is told.
#pragma once

#include "ui/window_ports.h"

namespace trevallo::ui::win32 {

class DesktopShell : public Shell {
public:
  // ShellExecuteA(null, null, address in the system code page, null, null, SW_SHOWNORMAL): its
  // status, or 31 (no program for it) when the program it started exits non-zero within a few
  // seconds.
  std::int32_t OpenAddress(const std::string &address) override;
  bool OpenFile(const std::string &path) override;
};

// UTF-8 as narrow text in the system's ANSI code page, which ShellExecuteA reads.
std::string AnsiText(const std::string &utf8);

} // namespace trevallo::ui::win32
