// The commands of the main window, written once for every view: the Load step, the Click handler
// of each button and menu item, and the state they share (the two source paths). A view calls
// Click with the name of the control or menu item that was clicked, and nothing else.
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
  FileOpenDialog &cdl;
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

  // The handler of the Click of a button or menu item, by its name ("Command1", "xz"). Throws
  // std::invalid_argument for a name that has no Click handler.
  void Click(std::string_view control);

  void Form_Load();
  void Command1_Click(); // start plotting
  void Command2_Click(); // open data workbook
  void Command5_Click(); // choose chart template
  void xz_Click() { Command5_Click(); }
  void open_Click() { Command2_Click(); }
  void draw_Click() { Command1_Click(); }
  void tc_Click();
  void jc_Click();
  void onhelp_Click();
  void intro_Click();

  const SourceSelection &sources() const { return sources_; }
  // A run is working on its own thread; its outcome reaches the window through WindowThread.
  bool running() const { return running_; }

private:
  struct RunOutcome;
  std::string ChooseFile(const std::string &filter);
  void OpenLink(Command link);
  void FinishRun(const RunOutcome &outcome);

  WindowPorts ports_;
  SourceSelection sources_;
  bool running_ = false;
  std::thread worker_;
  // Tasks posted by the run hold a weak copy: once the commands are gone they do nothing.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace trevallo::ui
