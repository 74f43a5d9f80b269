// The main window in Qt: the form of ui/ drawn by BuildForm, its menus, and the window's side of
// the commands (fields, log, combo lists, the run's busy state, the result windows). Each button
// and menu item calls MainWindowCommands::Click with its id; no other event is handled.
#pragma once

#include <QEventLoopLocker>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <memory>

#include "browser_panel.h"
#include "form_widgets.h"
#include "ui/main_window_commands.h"
#include "ui/result_commands.h"

namespace trevallo::ui::qt {

class QtWindowThread;
class ResultWindow;

// What the window uses from outside; a null pointer or empty factory takes the platform's own.
// Everything given must outlive the window and its result windows.
struct WindowServices {
  FileOpenDialog *open_dialog = nullptr;
  Messages *messages = nullptr;
  Shell *shell = nullptr;
  ResultPrompts *result_prompts = nullptr;
  EngineFactory engine; // empty: the embedded spreadsheet engine
  bool web_page = HasWebPageView();
};

class MainWindow : public QMainWindow,
                   private SettingsFields,
                   private ActivityLog,
                   private WindowView {
public:
  explicit MainWindow(WindowServices services = {});
  ~MainWindow() override;

  // The start-up after building: the Load step, then shown with the focus where the form
  // table puts it first.
  void Start();

  MainWindowCommands &commands() { return *commands_; }
  QWidget *Control(const QString &name) const { return widgets_.controls.value(name); }
  QAction *MenuItem(const QString &name) const;
  QWidget *client() const { return client_; }
  QList<ResultWindow *> ResultWindows() const;

protected:
  void closeEvent(QCloseEvent *event) override;

private:
  std::string Read(ChartRunField field) override;
  void Append(const std::string &line) override;
  void AddComboItem(const std::string &combo, const std::string &item) override;
  void SetRunning(bool running) override;
  void ShowReading(int sheet, int total) override;
  void ShowProgress(int chart, int total) override;
  void ShowRunEnded() override;
  void DiscardPendingInput() override;
  void FocusControl(const std::string &control) override;
  void ShowResult(std::shared_ptr<ResultDocument> result) override;
  void CloseWindow() override;

  void BuildMenus();
  void EnableForm(bool enable);

  const FormDescription &form_;
  ClientArea *client_ = nullptr;
  FormWidgets widgets_;
  QHash<QString, QAction *> menu_items_;
  std::unique_ptr<FileOpenDialog> own_open_dialog_;
  std::unique_ptr<Messages> own_messages_;
  std::unique_ptr<Shell> own_shell_;
  std::unique_ptr<ResultPrompts> own_prompts_;
  std::unique_ptr<QtWindowThread> thread_;
  WindowServices services_;
  std::unique_ptr<MainWindowCommands> commands_;
  std::unique_ptr<QEventLoopLocker> run_keeps_process_;
  QPointer<QWidget> focus_before_run_;
  QList<QPointer<ResultWindow>> results_;
};

} // namespace trevallo::ui::qt
