// The commands of the main window, written once for every view: the Load step, the command each
// button and menu item runs, and the state they share (the two source paths, whether a run works).
// A view calls Click with the id of the control or menu item that was clicked, and nothing else.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/setting_check.h"
#include "form_description.h"
#include "source_selection.h"
#include "spreadsheet_engine.h"
#include "window_ports.h"

namespace trevallo::ui {

struct WindowPorts {
  SettingsFields &fields;
  ActivityLog &log;
  FileOpenDialog &open_dialog;
  Messages &messages;
  BrowserPanel &browser;
  Shell &shell;
  WindowView &view;
  WindowThread &thread;
  EngineFactory engine;
};

inline constexpr const char *kRunFailedTitle = "绘图失败";
inline constexpr const char *kSavedLogLabel = "已保存：";
// The log line that says which spreadsheet application a run drives.
std::string EngineLogLine(const std::string &engine_name);
// The log line of a failed run, and of a run refused for what the user gave.
std::string RunFailedLogLine(const std::string &failure);
// The log line before the closing line of a complete run.
std::string ChartCountLogLine(int charts);
// What the window says of a setting that cannot be right, naming the field by its label.
std::string SettingProblemText(const trevallo::SettingProblem &problem,
                               const trevallo::ChartRunSettings &settings);

class MainWindowCommands {
public:
  explicit MainWindowCommands(WindowPorts ports);
  // Waits for a run that is still working; its outcome is then dropped.
  ~MainWindowCommands();
  MainWindowCommands(const MainWindowCommands &) = delete;
  MainWindowCommands &operator=(const MainWindowCommands &) = delete;

  // A click on a button or menu item, by its id in the form table: runs the command the table
  // gives it. While a run works the window takes no input, so every click but the stop button's
  // is refused then (and that one is refused when no run works).
  // Throws std::invalid_argument for an id that runs no command.
  void Click(std::string_view control);
  void Run(Command command);

  void OnLoad();
  void OnChooseTemplate();
  void OnOpenDataWorkbook();
  // Files dropped on the window, taken as if picked in their dialogs; refused while a run works.
  void OnDropFiles(const std::vector<std::string> &names);
  void OnStartPlotting();
  void OnExit();
  void OnLink(Command link);
  // The stop button: the run stops before its next worksheet and leaves nothing written.
  void OnStopRun();

  // What a result's Save step or "另存为…" reports a written workbook to: the log's line. It does
  // nothing once the commands are gone (a result window may outlive the main window). Called on
  // the window's thread.
  std::function<void(const std::string &path)> SavedLogger();

  // Whether a run adds the characteristic-values sheet (stats_sheet_switch.h); read when a run
  // starts.
  void SetStatsSheet(bool on) { stats_sheet_ = on; }
  bool stats_sheet() const { return stats_sheet_; }

  const SourceSelection &sources() const { return sources_; }
  // A run is working on its own thread; its outcome reaches the window through WindowThread.
  bool running() const { return running_; }

private:
  struct RunOutcome;
  std::string ChooseFile(const std::string &filter);
  trevallo::ChartRunSettings ReadSettings();
  RunOutcome RunOnThisThread(const trevallo::SourcePaths &paths,
                             trevallo::ChartRunSettings settings);
  trevallo::RunHooks HooksOf(RunOutcome &outcome, SpreadsheetEngine &engine, bool &reading_data);
  void FinishRun(const RunOutcome &outcome);

  WindowPorts ports_;
  SourceSelection sources_;
  bool running_ = false;
  std::atomic<bool> stop_{false};
  bool stats_sheet_ = false;
  bool run_adds_stats_sheet_ = false; // of the run working: set before its thread starts
  std::thread worker_;
  // Tasks posted by the run hold a weak copy: once the commands are gone they do nothing.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace trevallo::ui
