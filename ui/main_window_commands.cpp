#include "main_window_commands.h"

#include <stdexcept>

#include "engine/characteristic_values_sheet.h"
#include "file_probe.h"
#include "publisher_links.h"

namespace trevallo::ui {

std::string EngineLogLine(const std::string &engine_name) { return "绘图程序：" + engine_name; }

std::string RunFailedLogLine(const std::string &failure) { return "绘图未完成：" + failure; }

std::string ChartCountLogLine(int charts) { return "共绘出 " + std::to_string(charts) + " 张图表"; }

std::string SettingProblemText(const trevallo::SettingProblem &problem,
                               const trevallo::ChartRunSettings &settings) {
  using trevallo::ChartRunField;
  if (problem.kind == trevallo::SettingProblem::Kind::DateOrder) {
    const std::string start = FieldLabel(ChartRunField::StartDate);
    const std::string end = FieldLabel(ChartRunField::EndDate);
    return start + "须早于" + end + "：" + start + "为“" + settings.start_date + "”，" + end +
           "为“" + settings.end_date + "”";
  }
  return FieldLabel(problem.field) + "的取值“" + problem.value + "”无效：" + problem.accepted;
}

struct MainWindowCommands::RunOutcome {
  enum class Kind { Complete, Notice, Stopped, Failed } kind = Kind::Failed;
  std::string text; // the closing line, the notice or the failure
  int charts = 0;   // charts finished
  std::shared_ptr<ResultDocument> result;
  std::vector<std::string> notes;   // the application's, logged before the outcome
  std::vector<std::string> remarks; // the worksheets', after the notes
};

MainWindowCommands::MainWindowCommands(WindowPorts ports) : ports_(std::move(ports)) {}

MainWindowCommands::~MainWindowCommands() {
  if (worker_.joinable()) worker_.join();
}

void MainWindowCommands::Click(std::string_view control) {
  const Command command = CommandOf(MainForm(), control);
  if (command == Command::None) {
    throw std::invalid_argument("no command for a click on " + std::string(control));
  }
  if (running_ != (command == Command::StopRun)) return;
  Run(command);
}

void MainWindowCommands::Run(Command command) {
  switch (command) {
  case Command::ChooseTemplate: return OnChooseTemplate();
  case Command::OpenDataWorkbook: return OnOpenDataWorkbook();
  case Command::StartPlotting: return OnStartPlotting();
  case Command::Exit: return OnExit();
  case Command::LinkTutorial:
  case Command::LinkForum:
  case Command::LinkHome: return OnLink(command);
  case Command::StopRun: return OnStopRun();
  case Command::None: break;
  }
  throw std::invalid_argument("no such command");
}

void MainWindowCommands::OnLoad() {
  for (const char *unit : {"年", "月", "日"})
    ports_.view.AddComboItem(kIntervalUnitCombo, unit);
  for (const char *title : {"扬压力(m)", "水平位移(m)", "垂直位移(m)"}) {
    ports_.view.AddComboItem(kYAxisTitleCombo, title);
  }
  ports_.browser.Navigate(PanelPageAddress());
}

// The file chosen in the dialog; empty, with the user told, when none was chosen.
std::string MainWindowCommands::ChooseFile(const std::string &filter) {
  ports_.open_dialog.SetFilter(filter);
  ports_.open_dialog.ShowOpen();
  const std::string name = ports_.open_dialog.FileName();
  if (name.empty()) ports_.messages.Information(kNoFileChosenNotice);
  return name;
}

void MainWindowCommands::OnChooseTemplate() {
  const std::string name = ChooseFile(kTemplateFilter);
  if (!name.empty()) sources_.Take(SourceKind::Template, name, ports_.log, ports_.messages);
}

void MainWindowCommands::OnOpenDataWorkbook() {
  if (sources_.State() == SourceState::NothingChosen) {
    ports_.messages.Information(kTemplateFirstNotice);
    return;
  }
  const std::string name = ChooseFile(kDataFilter);
  if (!name.empty()) sources_.Take(SourceKind::DataWorkbook, name, ports_.log, ports_.messages);
}

void MainWindowCommands::OnDropFiles(const std::vector<std::string> &names) {
  if (running_) return;
  sources_.TakeDropped(names, ports_.log, ports_.messages);
}

trevallo::ChartRunSettings MainWindowCommands::ReadSettings() {
  using F = ChartRunField;
  auto &fields = ports_.fields;
  trevallo::ChartRunSettings settings;
  settings.title_pattern = fields.Read(F::TitlePattern);
  settings.start_number = fields.Read(F::StartNumber);
  settings.start_date = fields.Read(F::StartDate);
  settings.end_date = fields.Read(F::EndDate);
  settings.interval_unit = fields.Read(F::IntervalUnit);
  settings.interval = fields.Read(F::Interval);
  settings.y_axis_title = fields.Read(F::YAxisTitle);
  settings.x_axis_title = fields.Read(F::XAxisTitle);
  return settings;
}

// The run works on a thread of its own so the window keeps painting; the window takes no input
// meanwhile, so the settings read now are the texts the run would read later.
void MainWindowCommands::OnStartPlotting() {
  if (running_) return;
  if (sources_.State() != SourceState::BothChosen) {
    ports_.messages.Information(trevallo::kNoDataFileNotice);
    return;
  }
  trevallo::ChartRunSettings settings = ReadSettings();
  // Checked as the command line checks them, before any application starts.
  if (const auto problem = trevallo::FindSettingProblem(settings)) {
    ports_.messages.Information(SettingProblemText(*problem, settings));
    ports_.view.FocusControl(FieldControl(problem->field));
    return;
  }
  running_ = true;
  stop_ = false;
  run_adds_stats_sheet_ = stats_sheet_;
  ports_.view.SetRunning(true);
  worker_ = std::thread([this, paths = sources_.paths, settings = std::move(settings)]() mutable {
    RunOutcome outcome = RunOnThisThread(paths, std::move(settings));
    std::weak_ptr<int> alive = alive_;
    ports_.thread.Post([this, alive, outcome = std::move(outcome)] {
      if (alive.lock()) FinishRun(outcome);
    });
  });
}

// What the run tells the window as it works, through WindowThread and only while the commands
// are still there; a stop asked meanwhile ends it.
trevallo::RunHooks MainWindowCommands::HooksOf(RunOutcome &outcome, SpreadsheetEngine &engine,
                                               bool &reading_data) {
  std::weak_ptr<int> alive = alive_;
  trevallo::RunHooks hooks;
  hooks.progress = [&window = ports_.thread, &view = ports_.view, &outcome, alive](int chart,
                                                                                   int total) {
    outcome.charts = chart;
    window.Post([&view, alive, chart, total] {
      if (alive.lock()) view.ShowProgress(chart, total);
    });
  };
  // The application tells of each sheet it reads, the template's too: only the data
  // workbook's are shown. A stop asked meanwhile ends the reading.
  auto show_reading = [&window = ports_.thread, &view = ports_.view, alive](int sheet, int total) {
    window.Post([&view, alive, sheet, total] {
      if (alive.lock()) view.ShowReading(sheet, total);
    });
  };
  engine.OnReading([this, &reading_data, show_reading](int sheet, int total) {
    if (stop_) throw trevallo::RunStopped();
    if (reading_data) show_reading(sheet, total);
  });
  hooks.reading = [&reading_data, show_reading] {
    reading_data = true;
    show_reading(0, 0);
  };
  hooks.read = [&reading_data] { reading_data = false; };
  hooks.remark = [&outcome](const trevallo::WorksheetRemark &remark) {
    outcome.remarks.push_back(remark.text);
  };
  hooks.stop = &stop_;
  return hooks;
}

// The application is chosen and started on the run's thread: an automation server belongs to the
// thread that created it, and trying whether one can be created may itself take a while. What the
// run tells the window goes through WindowThread, and only while the commands are still there.
MainWindowCommands::RunOutcome
MainWindowCommands::RunOnThisThread(const trevallo::SourcePaths &paths,
                                    trevallo::ChartRunSettings settings) {
  std::weak_ptr<int> alive = alive_;
  WindowThread &window = ports_.thread;
  RunOutcome outcome;
  bool reading_data = false; // outlives the engine's reading hook
  std::unique_ptr<SpreadsheetEngine> engine;
  try {
    engine = ports_.engine();
    window.Post([&log = ports_.log, alive, line = EngineLogLine(engine->Name())] {
      if (alive.lock()) log.Append(line);
    });
    trevallo::FixedChartRunFields run_fields(std::move(settings));
    trevallo::RunHooks hooks = HooksOf(outcome, *engine, reading_data);
    std::unique_ptr<trevallo::Workbook> data_workbook;
    outcome.text =
        trevallo::RunBatchWith(paths, run_fields, engine->Factory(), hooks, &data_workbook);
    if (!data_workbook) throw std::runtime_error("数据文件未打开，没有可显示的结果");
    if (run_adds_stats_sheet_) trevallo::AddCharacteristicsSheet(*data_workbook);
    outcome.result = engine->Result(*data_workbook);
    outcome.kind = RunOutcome::Kind::Complete;
  } catch (const trevallo::RunStopped &stopped) {
    outcome.kind = RunOutcome::Kind::Stopped;
    outcome.text = stopped.what();
  } catch (const trevallo::BatchNotice &notice) {
    outcome.kind = RunOutcome::Kind::Notice;
    outcome.text = notice.what();
  } catch (const trevallo::BatchRunError &e) {
    outcome.kind = RunOutcome::Kind::Failed;
    outcome.text = trevallo::UserMessage(e);
  } catch (const std::exception &e) {
    outcome.kind = RunOutcome::Kind::Failed;
    outcome.text = e.what();
  }
  if (engine) outcome.notes = engine->Notes();
  return outcome; // the application goes here, on the thread that used it
}

void MainWindowCommands::FinishRun(const RunOutcome &outcome) {
  if (worker_.joinable()) worker_.join();
  // The run is over as the caption says, but the window takes input again only after the
  // message or the result: while either shows, nothing else may start, and a window closed
  // during the run still has something shown. What was typed meanwhile is dropped first, so
  // that it never lands in the dialog.
  ports_.view.ShowRunEnded();
  ports_.view.DiscardPendingInput();
  for (const std::string &note : outcome.notes)
    ports_.log.Append(note);
  for (const std::string &remark : outcome.remarks)
    ports_.log.Append(remark);
  switch (outcome.kind) {
  case RunOutcome::Kind::Complete:
    ports_.log.Append(ChartCountLogLine(outcome.charts));
    ports_.log.Append(outcome.text);
    if (outcome.result) ports_.view.ShowResult(outcome.result);
    break;
  case RunOutcome::Kind::Stopped: ports_.log.Append(outcome.text); break;
  case RunOutcome::Kind::Notice:
    ports_.log.Append(RunFailedLogLine(outcome.text));
    ports_.messages.Information(outcome.text);
    break;
  case RunOutcome::Kind::Failed:
    ports_.log.Append(RunFailedLogLine(outcome.text));
    ports_.messages.Error(kRunFailedTitle, outcome.text);
    break;
  }
  running_ = false;
  ports_.view.SetRunning(false);
}

void MainWindowCommands::OnStopRun() {
  if (running_) stop_ = true;
}

std::function<void(const std::string &)> MainWindowCommands::SavedLogger() {
  return [&log = ports_.log, alive = std::weak_ptr<int>(alive_)](const std::string &path) {
    if (alive.lock()) log.Append(kSavedLogLabel + path);
  };
}

void MainWindowCommands::OnLink(Command link) {
  const std::int32_t result = ports_.shell.OpenAddress(LinkAddress(link));
  if (result <= 32) ports_.messages.Error(kBrowserErrorTitle, BrowserErrorText(LinkAddress(link)));
}

void MainWindowCommands::OnExit() { ports_.view.CloseWindow(); }

} // namespace trevallo::ui
