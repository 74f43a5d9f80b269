#include "main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>

#include "desktop_shell.h"
#include "qt_dialogs.h"
#include "qt_text.h"
#include "qt_window_thread.h"
#include "result_window.h"
#include "ui/embedded_spreadsheet_engine.h"
#include "ui/given_or_own.h"
#include "ui/stats_sheet_switch.h"

namespace trevallo::ui::qt {

MainWindow::MainWindow(WindowServices services)
    : form_(MainForm()), thread_(std::make_unique<QtWindowThread>(this)),
      services_(std::move(services)) {
  setWindowTitle(ToQt(form_.caption));
  setWindowIcon(FormIcon(form_));
  client_ = new ClientArea(form_, this);
  setCentralWidget(client_);
  widgets_ = BuildForm(form_, client_, services_.web_page);
  BuildMenus();
  resize(TwipsToPixels(form_.client_width),
         TwipsToPixels(form_.client_height) + menuBar()->sizeHint().height());

  auto &s = services_;
  s.open_dialog = GivenOrOwn(s.open_dialog, own_open_dialog_,
                             [this] { return std::make_unique<QtFileOpenDialog>(this); });
  s.messages =
      GivenOrOwn(s.messages, own_messages_, [this] { return std::make_unique<QtMessages>(this); });
  s.shell = GivenOrOwn(s.shell, own_shell_, [] { return std::make_unique<DesktopShell>(); });
  s.result_prompts = GivenOrOwn(s.result_prompts, own_prompts_,
                                [] { return std::make_unique<QtResultPrompts>(); });
  if (!services_.engine) services_.engine = MakeEmbeddedSpreadsheetEngine;

  commands_ = std::make_unique<MainWindowCommands>(
      WindowPorts{*this, *this, *services_.open_dialog, *services_.messages, *widgets_.browser,
                  *services_.shell, *this, *thread_, services_.engine});

  // A control of the run alone shows only while a run works.
  for (const auto &control : form_.controls) {
    if (control.run_only) Control(ToQt(control.name))->hide();
  }
  for (const auto &control : form_.controls) {
    if (control.kind != ControlKind::CommandButton) continue;
    auto *button = static_cast<QPushButton *>(Control(ToQt(control.name)));
    const std::string name = control.name;
    connect(button, &QPushButton::clicked, this, [this, name] { commands_->Click(name); });
  }
  TakeFileDrops(this, [this](std::vector<std::string> files) { commands_->OnDropFiles(files); });
}

MainWindow::~MainWindow() {
  commands_.reset(); // waits for a run still working, before the widgets it reports to go
  for (const auto &result : std::as_const(results_))
    delete result.data();
}

void MainWindow::BuildMenus() {
  for (const auto &menu : form_.menus) {
    QMenu *bar_menu = menuBar()->addMenu(ToQt(menu.caption));
    bar_menu->setObjectName(ToQt(menu.name));
    for (const auto &item : menu.items) {
      QAction *action = bar_menu->addAction(ToQt(item.caption));
      action->setObjectName(ToQt(item.name));
      const std::string name = item.name;
      connect(action, &QAction::triggered, this, [this, name] { commands_->Click(name); });
      menu_items_.insert(ToQt(item.name), action);
    }
  }
  // Beside the form's menus: the switch of the characteristic-values sheet.
  QMenu *stats_menu = menuBar()->addMenu(ToQt(kStatsMenuCaption));
  stats_menu->setObjectName(ToQt(kStatsMenuName));
  QAction *stats_sheet = stats_menu->addAction(ToQt(kStatsSheetItemCaption));
  stats_sheet->setObjectName(ToQt(kStatsSheetItemName));
  stats_sheet->setCheckable(true);
  connect(stats_sheet, &QAction::toggled, this, [this](bool on) { commands_->SetStatsSheet(on); });
  menu_items_.insert(ToQt(kStatsSheetItemName), stats_sheet);
}

QAction *MainWindow::MenuItem(const QString &name) const { return menu_items_.value(name); }

QList<ResultWindow *> MainWindow::ResultWindows() const {
  QList<ResultWindow *> windows;
  for (const auto &result : results_) {
    if (result) windows << result.data();
  }
  return windows;
}

void MainWindow::Start() {
  commands_->OnLoad();
  show();
  Control(ToQt(form_.initial_focus))->setFocus(Qt::OtherFocusReason);
}

// Closing asks nothing. The result windows stay, as the spreadsheet application outlives the
// program; a run still working finishes first and shows its result.
void MainWindow::closeEvent(QCloseEvent *event) { event->accept(); }

std::string MainWindow::Read(ChartRunField field) {
  QWidget *control = Control(FieldControl(field));
  if (auto *combo = qobject_cast<QComboBox *>(control)) return FromQt(combo->currentText());
  return FromQt(static_cast<QLineEdit *>(control)->text());
}

void MainWindow::Append(const std::string &line) {
  auto *list = static_cast<QListWidget *>(Control(kActivityLogList));
  list->addItem(ToQt(line));
  list->scrollToBottom();
}

void MainWindow::AddComboItem(const std::string &combo, const std::string &item) {
  auto *box = static_cast<QComboBox *>(Control(ToQt(combo)));
  // Adding the first item would select it; the box keeps showing its own text, nothing selected.
  const QString text = box->currentText();
  box->addItem(ToQt(item));
  box->setCurrentIndex(-1);
  box->setEditText(text);
}

// While a run works every control but the stop button is disabled, and the menus with them.
void MainWindow::EnableForm(bool enable) {
  for (const auto &control : form_.controls) {
    // Labels take no input; greyed, the contact line would only look broken.
    if (!control.parent.empty() || control.run_only || control.kind == ControlKind::Label) continue;
    if (QWidget *widget = Control(ToQt(control.name))) widget->setEnabled(enable);
  }
  menuBar()->setEnabled(enable);
}

void MainWindow::SetRunning(bool running) {
  QWidget *stop = Control(kStopRunButton);
  if (running) {
    focus_before_run_ = QApplication::focusWidget();
    run_keeps_process_ = std::make_unique<QEventLoopLocker>();
    EnableForm(false);
    setWindowTitle(ToQt(RunningCaption(form_, 0, 0)));
    QApplication::setOverrideCursor(Qt::BusyCursor);
    stop->show();
    stop->setFocus(Qt::OtherFocusReason);
  } else {
    stop->hide();
    QApplication::restoreOverrideCursor();
    setWindowTitle(ToQt(form_.caption));
    EnableForm(true);
    if (focus_before_run_) focus_before_run_->setFocus(Qt::OtherFocusReason);
    run_keeps_process_.reset();
  }
}

void MainWindow::ShowReading(int sheet, int total) {
  setWindowTitle(ToQt(ReadingCaption(form_, sheet, total)));
}

void MainWindow::ShowProgress(int chart, int total) {
  setWindowTitle(ToQt(RunningCaption(form_, chart, total)));
}

void MainWindow::ShowRunEnded() {
  setWindowTitle(ToQt(form_.caption));
  Control(kStopRunButton)->hide();
}

// The input events waiting now reach the disabled controls, which drop them.
void MainWindow::DiscardPendingInput() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

void MainWindow::FocusControl(const std::string &control) {
  if (QWidget *widget = Control(ToQt(control))) widget->setFocus(Qt::OtherFocusReason);
}

void MainWindow::ShowResult(std::shared_ptr<ResultDocument> result) {
  auto *window = new ResultWindow(std::move(result), *services_.result_prompts, *services_.messages,
                                  *services_.shell, commands_->sources().paths);
  window->commands().OnSaved(commands_->SavedLogger());
  results_ << window;
  window->show();
  window->raise();
  window->activateWindow();
}

void MainWindow::CloseWindow() { close(); }

} // namespace trevallo::ui::qt
