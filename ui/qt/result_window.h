// A result window: the data workbook as a run left it, standing in for the spreadsheet
// application's window. Every sheet is a tab in workbook order, the last chart active; worksheets
// are read-only tables, chart sheets their chart as the chart renderer draws it. It outlives the
// main window, and closing it with the workbook unsaved asks whether to save.
#pragma once

#include <QTabWidget>
#include <QWidget>
#include <memory>

#include "ui/result_commands.h"

class QPushButton;

namespace trevallo::ui::qt {

class QtResultPrompts;

class ResultWindow : public QWidget {
public:
  // `sources`: the run's inputs (see ResultCommands). Sized to fit its screen's available area.
  ResultWindow(std::shared_ptr<ResultDocument> document, ResultPrompts &prompts, Messages &messages,
               Shell &shell, trevallo::SourcePaths sources = {});

  ResultCommands &commands() { return commands_; }
  QTabWidget *tabs() const { return tabs_; }
  QPushButton *save_button() const { return save_; }
  QPushButton *open_button() const { return open_; }

protected:
  void closeEvent(QCloseEvent *event) override;

private:
  void FillTab(int index);
  void FitScreen();
  void OwnPrompts();

  ResultCommands commands_;
  QTabWidget *tabs_ = nullptr;
  QPushButton *save_ = nullptr;
  QPushButton *open_ = nullptr;
  std::vector<bool> filled_;
  QtResultPrompts *prompts_ = nullptr; // the platform's prompts, when they are
};

} // namespace trevallo::ui::qt
