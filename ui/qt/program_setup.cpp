#include "program_setup.h"

#include <unistd.h>

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "browser_panel.h"
#include "form_widgets.h"

namespace trevallo::ui::qt {

void PrepareProcess() {
  // Chromium refuses to run as root with its sandbox on; only then is it switched off.
  if (HasWebPageView() && ::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); // the web page view needs it
}

void ApplyProgramLook(QApplication &app) {
  QApplication::setApplicationName("trevallo");
  QApplication::setApplicationDisplayName("Trevallo");
  QApplication::setWindowIcon(FormIcon(MainForm()));
  // Every text of the program is Simplified Chinese, also those of Qt's dialogs and of the web
  // page view's own pages, whatever the system's language.
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  auto *qt_texts = new QTranslator(&app);
  if (qt_texts->load(QLocale(QLocale::Chinese, QLocale::China), "qtbase", "_",
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(qt_texts);
  }
  // No control sets a font of its own: the whole program takes an interface font for Chinese.
  QFont font = QApplication::font();
  font.setFamilies({"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Noto Sans SC", "Microsoft YaHei",
                    font.family()});
  font.setPointSize(9);
  QApplication::setFont(font);
}

} // namespace trevallo::ui::qt
