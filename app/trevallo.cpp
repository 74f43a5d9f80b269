// trevallo: the main window of the batch chart run.
#include <unistd.h>

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "ui/qt/browser_panel.h"
#include "ui/qt/form_widgets.h"
#include "ui/qt/main_window.h"

int main(int argc, char **argv) {
  // Chromium refuses to run as root with its sandbox on; only then is it switched off.
  if (trevallo::ui::qt::HasWebPageView() && ::geteuid() == 0) {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  }
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); // the web page view needs it
  QApplication app(argc, argv);
  QApplication::setApplicationName("trevallo");
  QApplication::setApplicationDisplayName("Trevallo");
  QApplication::setWindowIcon(trevallo::ui::qt::FormIcon(trevallo::ui::MainForm()));
  // The Chinese texts of Qt's own dialogs and buttons.
  QTranslator qt_texts;
  if (qt_texts.load(QLocale(QLocale::Chinese, QLocale::China), "qtbase", "_",
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qt_texts);
  }
  // No control sets a font: the whole program takes a standard interface font for Chinese.
  QFont font = QApplication::font();
  font.setFamilies({"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Noto Sans SC", "Microsoft YaHei",
                    font.family()});
  font.setPointSize(9);
  QApplication::setFont(font);

  trevallo::ui::qt::MainWindow window;
  window.Start();
  return QApplication::exec();
}
