// The Qt window's side of choosing files and of its dialogs, through the real widgets: files
// dropped on a field are chosen, not typed into it; Enter on a focused button presses it; a
// message box is wide enough for its whole title; the result window fits its screen, also at
// 144 DPI (run so by ui_result_charts_at_144_dpi).
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QUrl>

#ifdef TREVALLO_WEB_PANEL
#include <QSignalSpy>
#include <QWebEngineView>
#endif

#include "ui/qt/qt_dialogs.h"
#include "ui/qt/result_window.h"
#include "window_fixture.h"

namespace trevallo::ui::testing {
namespace {

// A drag of `urls` let go over the middle of `target`, as the window system delivers one.
bool DropOn(QWidget *target, const QList<QUrl> &urls) {
  QMimeData data;
  data.setUrls(urls);
  const QPoint at = target->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

class WindowFilesTest : public WindowTest {
protected:
  void SetUp() override {
    WindowTest::SetUp();
    Build(PlainServices());
  }
  const SourcePaths &Paths() const { return window_->commands().sources().paths; }
  static QUrl Url(const std::string &path) {
    return QUrl::fromLocalFile(QString::fromStdString(path));
  }
};

// The title field would take a dropped file's URL as text; the window takes the files instead.
TEST_F(WindowFilesTest, FilesDroppedOnTheTitleFieldAreChosenTemplateFirst) {
  const std::string data = MakeFile("监测数据.xlsx");
  const std::string template_path = MakeFile("过程线模版.xltx");
  auto *title = static_cast<QLineEdit *>(Control("Text1"));
  const QString before = title->text();
  ASSERT_TRUE(DropOn(title, {Url(data), Url(template_path)}));
  EXPECT_EQ(title->text(), before) << "nothing is typed into the field";
  EXPECT_EQ(Paths().template_path, template_path);
  EXPECT_EQ(Paths().data_workbook_path, data);
  EXPECT_EQ(Log(), QStringList({QString::fromStdString(kTemplateLogLabel + template_path),
                                QString::fromStdString(kDataLogLabel + data)}));
  EXPECT_TRUE(dialog_.shown_filters.empty());
}

TEST_F(WindowFilesTest, AFileDroppedOnTheWindowOrACombo) {
  const std::string template_path = MakeFile("模版.xlt");
  ASSERT_TRUE(DropOn(window_->client(), {Url(template_path)}));
  EXPECT_EQ(Paths().template_path, template_path);
  auto *combo = static_cast<QComboBox *>(Control("Combo3"));
  const QString text = combo->currentText();
  ASSERT_TRUE(DropOn(combo->lineEdit(), {Url(MakeFile("数据.xls"))}));
  EXPECT_EQ(combo->currentText(), text);
  EXPECT_EQ(window_->commands().sources().State(), SourceState::BothChosen);
}

TEST_F(WindowFilesTest, ADataWorkbookDroppedFirstAsksForTheTemplate) {
  ASSERT_TRUE(DropOn(Control("Text1"), {Url(MakeFile("数据.xlsx"))}));
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text, "请先打开模版！");
  EXPECT_TRUE(Paths().data_workbook_path.empty());
}

#ifdef TREVALLO_WEB_PANEL
// The web page view would open a dropped file as its page; the window takes it instead, also on
// the view's own widget, which it makes only when the page loads.
TEST(WebPanelDropTest, AFileDroppedOnThePageIsChosen) {
  FakeOpenDialog dialog;
  FakeMessages messages;
  FakeShell shell;
  FakeSavePrompts prompts;
  qt::WindowServices services;
  services.open_dialog = &dialog;
  services.messages = &messages;
  services.shell = &shell;
  services.result_prompts = &prompts;
  services.web_page = true;
  qt::MainWindow window(services);
  window.Start();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto *view = qobject_cast<QWebEngineView *>(window.Control(kBrowserPanelControl));
  ASSERT_NE(view, nullptr);
  QSignalSpy finished(view, &QWebEngineView::loadFinished);
  ASSERT_TRUE(finished.wait(30000) || !finished.isEmpty());
  QTemporaryDir folder;
  const QString path = folder.filePath("模版.xltx");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(kWorkbookHead.data(), static_cast<qint64>(kWorkbookHead.size()));
  file.close();
  QWidget *page = view->focusProxy() ? view->focusProxy() : view;
  ASSERT_TRUE(DropOn(page, {QUrl::fromLocalFile(path)}));
  EXPECT_EQ(window.commands().sources().paths.template_path, Utf8(path));
  EXPECT_EQ(view->url().toString().toStdString(),
            std::string(TREVALLO_PUBLISHER_SITE) + "/uploads/wy.htm")
      << "the page stays";
}
#endif

// Dragged text is still the field's own.
TEST_F(WindowFilesTest, DraggedTextIsLeftToTheField) {
  QMimeData data;
  data.setText("EX1");
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  enter.ignore();
  QApplication::sendEvent(Control("Text1"), &enter);
  EXPECT_TRUE(enter.isAccepted()) << "the field takes text as before";
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(WindowFilesTest, EnterOnTheFocusedButtonPressesItAsSpaceDoes) {
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
    SCOPED_TRACE(key);
    dialog_.shown_filters.clear();
    messages_.shown.clear();
    auto *button = static_cast<QPushButton *>(Control(kChooseTemplateButton));
    button->setFocus();
    const Qt::KeyboardModifiers modifiers =
        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(button, key, modifiers);
    QTest::qWait(200); // an animated click releases the button a moment later
    EXPECT_EQ(dialog_.shown_filters, std::vector<std::string>({kTemplateFilter}));
  }
  // Enter in a field presses no button: there is no default button.
  dialog_.shown_filters.clear();
  Control("Text2")->setFocus();
  QTest::keyClick(Control("Text2"), Qt::Key_Return);
  QTest::qWait(200);
  EXPECT_TRUE(dialog_.shown_filters.empty());
}

// The result window's buttons answer Enter alike.
TEST(ResultWindowTest, EnterOnAFocusedButtonPressesIt) {
  auto result = std::make_shared<FakeResult>();
  result->sheets = {{"EX1", false}};
  FakeSavePrompts prompts;
  FakeMessages messages;
  FakeShell shell;
  qt::ResultWindow window(result, prompts, messages, shell);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.save_button()->setFocus();
  QTest::keyClick(window.save_button(), Qt::Key_Return);
  QTest::qWait(200); // an animated click releases the button a moment later
  EXPECT_EQ(prompts.suggested_names.size(), 1u) << "the Save dialog was asked for";
}

// A short text under a long title: the box, as shown, is as wide as the title needs.
TEST(MessageBoxTitleTest, TheBoxIsWideEnoughForItsWholeTitle) {
  QWidget owner;
  owner.show();
  qt::QtMessages messages(&owner);
  const QString title = "无法打开文件：数据文件正被其他程序使用，请先在那个程序中关闭它再重试";
  int shown_width = 0;
  int title_width = 0;
  QTimer::singleShot(0, [&] {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    QTest::qWait(50);
    shown_width = box->width();
    title_width = box->fontMetrics().horizontalAdvance(box->windowTitle());
    box->accept();
  });
  messages.Error(title.toStdString(), "短");
  // The title bar's font is larger than the box's, and it holds an icon and buttons besides.
  EXPECT_GT(shown_width, title_width * 1.2 + 24 + 3 * 32) << "title " << title_width;
}

// The window, with room for its frame and title bar, inside the screen's available area.
TEST(ResultWindowTest, FitsTheScreenItOpensOn) {
  auto result = std::make_shared<FakeResult>();
  result->sheets = {{"EX1", false}};
  FakeSavePrompts prompts;
  FakeMessages messages;
  FakeShell shell;
  qt::ResultWindow window(result, prompts, messages, shell);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QRect area = window.screen()->availableGeometry();
  // Offscreen there is no frame: the room the window leaves for one counts as its frame.
  const QRect with_frame(window.frameGeometry().topLeft(),
                         QSize(window.width() + kWindowFrameAllowance.width,
                               window.height() + kWindowFrameAllowance.height));
  EXPECT_TRUE(area.contains(with_frame))
      << "window " << window.width() << "x" << window.height() << " at " << window.x() << ","
      << window.y() << "; screen area " << area.width() << "x" << area.height();
  EXPECT_LE(window.width(), 900);
  EXPECT_GE(window.width(), std::min(900, area.width() - kWindowFrameAllowance.width));
}

} // namespace
} // namespace trevallo::ui::testing

namespace trevallo::ui::testing {
namespace {

// The platform's Save dialog starts in the folder of the path proposed (the data workbook's), and
// a name typed with its extension comes back as typed.
TEST(SaveDialogTest, StartsBesideTheDataAndKeepsATypedExtension) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  qt::QtResultPrompts prompts;
  QString shown_folder;
  AnswerNextFileDialog([&](QFileDialog *dialog) {
    shown_folder = dialog->directory().absolutePath();
    AcceptPath(dialog, "结果.xlsx");
  });
  const std::string chosen =
      prompts.AskSavePath(Utf8(folder.filePath("扬压力-图表.xlsx")), "Excel 工作簿|*.xlsx");
  EXPECT_EQ(shown_folder, QDir(folder.path()).absolutePath());
  EXPECT_EQ(chosen, Utf8(folder.filePath("结果.xlsx")));
}

} // namespace
} // namespace trevallo::ui::testing
