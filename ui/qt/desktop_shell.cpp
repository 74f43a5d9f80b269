#include "desktop_shell.h"

#include <QProcess>

#include "qt_text.h"

namespace trevallo::ui::qt {

namespace {

// How long the opener is given to say it failed. One that is still working then has found a
// program and waits on it (a browser started by the generic opener).
constexpr int kVerdictMilliseconds = 1500;

} // namespace

bool DesktopShell::Start(const QString &argument) {
  // Not parented: an opener still working when the program ends is left to finish, never killed
  // with the browser it started.
  auto *process = new QProcess;
  process->setProgram(opener_);
  process->setArguments({argument});
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
  process->start();
  if (!process->waitForStarted()) {
    delete process;
    return false;
  }
  if (!process->waitForFinished(kVerdictMilliseconds)) return true;
  return process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
}

std::int32_t DesktopShell::OpenAddress(const std::string &address) {
  return Start(ToQt(address)) ? 42 : 31;
}

bool DesktopShell::OpenFile(const std::string &path) { return Start(ToQt(path)); }

} // namespace trevallo::ui::qt
