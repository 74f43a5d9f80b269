// The commands of the main window, written once for every view: the Load step, the command each
// button and menu item runs, and the state they share (the two source paths, whether a run works).
// A view calls Click with the id of the control or menu item that was clicked, and nothing else.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <thread>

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
// The log line that says which spreadsheet application a run drives.
std::string EngineLogLine(const std::string &engine_name);

class MainWindowCommands {
public:
  explicit MainWindowCommands(WindowPorts ports);
  // Waits for a run that is still working; its outcome is then dropped.
  ~MainWindowCommands();
  MainWindowCommands(const MainWindowCommands &) = delete;
  MainWindowCommands &operator=(const MainWindowCommands &) = delete;

  // A click on a button or menu item, by its id in the form table: runs the command the table
  // gives it. While a run works the window takes no input, so every click is refused then.
  // Throws std::invalid_argument for an id that runs no command.
  void Click(std::string_view control);
  void Run(Command command);

  void OnLoad();
  void OnChooseTemplate();
  void OnOpenDataWorkbook();
  void OnStartPlotting();
  void OnExit();
  void OnLink(Command link);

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
  void FinishRun(const RunOutcome &outcome);

  WindowPorts ports_;
  SourceSelection sources_;
  bool running_ = false;
  bool stats_sheet_ = false;
  bool run_adds_stats_sheet_ = false; // of the run working: set before its thread starts
  std::thread worker_;
  // Tasks posted by the run hold a weak copy: once the commands are gone they do nothing.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace trevallo::ui
