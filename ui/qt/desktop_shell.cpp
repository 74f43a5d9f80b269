#include "desktop_shell.h"

#include <QProcess>

#include "qt_text.h"

namespace trevallo::ui::qt {

bool DesktopShell::Start(const QString &argument) {
  QProcess process;
  process.setProgram(opener_);
  process.setArguments({argument});
  process.setStandardInputFile(QProcess::nullDevice());
  return process.startDetached();
}

std::int32_t DesktopShell::OpenAddress(const std::string &address) {
  return Start(ToQt(address)) ? 42 : 31;
}

bool DesktopShell::OpenFile(const std::string &path) { return Start(ToQt(path)); }

} // namespace trevallo::ui::qt
