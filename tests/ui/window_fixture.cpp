#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ui/embedded_spreadsheet_engine.h"

namespace trevallo::ui::testing {

EngineFactory EngineCounter::Wrap(EngineFactory inner) {
  auto count = started;
  return [count, inner = std::move(inner)] {
    ++*count;
    return inner();
  };
}

std::string SamplePath(const char *name) {
  return std::string(TREVALLO_SOURCE_DIR) + "/samples/" + name;
}

qt::WindowServices PlainServices() {
  qt::WindowServices services;
  services.web_page = false;
  return services;
}

std::string Utf8(const QString &text) { return text.toUtf8().toStdString(); }

void WindowTest::SetUp() {
  ASSERT_TRUE(folder_.isValid());
  prompts_.otherwise = SaveChangesAnswer::Cancel; // a closing result window stays unless told
}

void WindowTest::TearDown() {
  if (window_) {
    WaitForRun();
    window_.reset();
  }
}

void WindowTest::Build(qt::WindowServices services, bool real_dialog) {
  if (!services.open_dialog && !real_dialog) services.open_dialog = &dialog_;
  if (!services.messages) services.messages = &messages_;
  if (!services.shell) services.shell = &shell_;
  if (!services.result_prompts) services.result_prompts = &prompts_;
  services.engine = engines_.Wrap(services.engine ? services.engine
                                                  : EngineFactory(MakeEmbeddedSpreadsheetEngine));
  window_ = std::make_unique<qt::MainWindow>(std::move(services));
  window_->Start();
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
}

QWidget *WindowTest::Control(const char *name) const { return window_->Control(name); }

QStringList WindowTest::Log() const {
  QStringList lines;
  auto *list = static_cast<QListWidget *>(Control(kActivityLogList));
  for (int i = 0; i < list->count(); ++i)
    lines << list->item(i)->text();
  return lines;
}

void WindowTest::ClickButton(const char *name) { QTest::mouseClick(Control(name), Qt::LeftButton); }

void WindowTest::TriggerMenu(const char *name) { window_->MenuItem(name)->trigger(); }

bool WindowTest::WaitForRun(int seconds) {
  QElapsedTimer clock;
  clock.start();
  while (window_->commands().running()) {
    if (clock.elapsed() > seconds * 1000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  QCoreApplication::processEvents();
  return true;
}

std::string WindowTest::MakeFile(const QString &name, const QByteArray &content) {
  const QString path = folder_.filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << Utf8(path);
  file.write(content);
  return Utf8(path);
}

void AnswerNextFileDialog(std::function<void(QFileDialog *)> act) {
  auto *timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
    QWidget *modal = QApplication::activeModalWidget();
    if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
      timer->stop();
      timer->deleteLater();
      act(dialog);
      return;
    }
    if (++*tries > 250) { // five seconds
      timer->stop();
      timer->deleteLater();
      if (auto *dialog = qobject_cast<QDialog *>(modal)) dialog->reject();
      ADD_FAILURE() << "no file dialog was shown";
    }
  });
  timer->start(20);
}

void AcceptPath(QFileDialog *dialog, const QString &path) {
  auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
  ASSERT_NE(name, nullptr);
  name->setText(path);
  QMetaObject::invokeMethod(dialog, "accept"); // QFileDialog::accept is protected
}

} // namespace trevallo::ui::testing
