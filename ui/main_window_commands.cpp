#include "main_window_commands.h"

#include <stdexcept>

#include "engine/characteristic_values_sheet.h"
#include "file_probe.h"
#include "publisher_links.h"

namespace trevallo::ui {

std::string EngineLogLine(const std::string &engine_name) { return "绘图程序：" + engine_name; }

struct MainWindowCommands::RunOutcome {
  enum class Kind { Complete, Notice, Failed } kind = Kind::Failed;
  std::string text; // the closing line, the notice or the failure
  std::shared_ptr<ResultDocument> result;
  std::vector<std::string> notes; // the application's, logged before the outcome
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
  if (running_) return;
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

// The file chosen in the dialog and probed; empty, with the user told why, when none was chosen
// or it cannot be read.
std::string MainWindowCommands::ChooseFile(const std::string &filter) {
  ports_.open_dialog.SetFilter(filter);
  ports_.open_dialog.ShowOpen();
  const std::string name = ports_.open_dialog.FileName();
  if (name.empty()) {
    ports_.messages.Information(kNoFileChosenNotice);
    return "";
  }
  try {
    ProbeFile(name);
  } catch (const ProbeError &e) {
    ports_.messages.Error(kProbeErrorTitle, e.what());
    return "";
  }
  return name;
}

// The probe's file is closed inside ProbeFile on every path.
void MainWindowCommands::OnChooseTemplate() {
  const std::string name = ChooseFile(kTemplateFilter);
  if (name.empty()) return;
  sources_.paths.template_path = name;
  ports_.log.Append(kTemplateLogLabel + sources_.paths.template_path);
}

void MainWindowCommands::OnOpenDataWorkbook() {
  if (sources_.State() == SourceState::NothingChosen) {
    ports_.messages.Information(kTemplateFirstNotice);
    return;
  }
  const std::string name = ChooseFile(kDataFilter);
  if (name.empty()) return;
  sources_.paths.data_workbook_path = name;
  ports_.log.Append(kDataLogLabel + sources_.paths.data_workbook_path);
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
  running_ = true;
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

// The application is chosen and started on the run's thread: an automation server belongs to the
// thread that created it, and trying whether one can be created may itself take a while. What the
// run tells the window goes through WindowThread, and only while the commands are still there.
MainWindowCommands::RunOutcome
MainWindowCommands::RunOnThisThread(const trevallo::SourcePaths &paths,
                                    trevallo::ChartRunSettings settings) {
  std::weak_ptr<int> alive = alive_;
  WindowThread &window = ports_.thread;
  RunOutcome outcome;
  std::unique_ptr<SpreadsheetEngine> engine;
  try {
    engine = ports_.engine();
    window.Post([&log = ports_.log, alive, line = EngineLogLine(engine->Name())] {
      if (alive.lock()) log.Append(line);
    });
    trevallo::FixedChartRunFields run_fields(std::move(settings));
    auto progress = [&window, &view = ports_.view, alive](int chart, int total) {
      window.Post([&view, alive, chart, total] {
        if (alive.lock()) view.ShowProgress(chart, total);
      });
    };
    std::unique_ptr<trevallo::Workbook> data_workbook;
    outcome.text =
        trevallo::RunBatch(paths, run_fields, engine->Factory(), progress, &data_workbook);
    if (!data_workbook) throw std::runtime_error("数据文件未打开，没有可显示的结果");
    if (run_adds_stats_sheet_) trevallo::AddCharacteristicsSheet(*data_workbook);
    outcome.result = engine->Result(*data_workbook);
    outcome.kind = RunOutcome::Kind::Complete;
  } catch (const trevallo::BatchNotice &notice) {
    outcome.kind = RunOutcome::Kind::Notice;
    outcome.text = notice.what();
  } catch (const std::exception &e) {
    outcome.kind = RunOutcome::Kind::Failed;
    outcome.text = e.what();
  }
  if (engine) outcome.notes = engine->Notes();
  return outcome; // the application goes here, on the thread that used it
}

void MainWindowCommands::FinishRun(const RunOutcome &outcome) {
  if (worker_.joinable()) worker_.join();
  // The window takes input again only after the message or the result: while either shows,
  // nothing else may start, and a window closed during the run still has something shown.
  for (const std::string &note : outcome.notes)
    ports_.log.Append(note);
  switch (outcome.kind) {
  case RunOutcome::Kind::Complete:
    ports_.log.Append(outcome.text);
    if (outcome.result) ports_.view.ShowResult(outcome.result);
    break;
  case RunOutcome::Kind::Notice: ports_.messages.Information(outcome.text); break;
  case RunOutcome::Kind::Failed: ports_.messages.Error(kRunFailedTitle, outcome.text); break;
  }
  running_ = false;
  ports_.view.SetRunning(false);
}

void MainWindowCommands::OnLink(Command link) {
  const std::int32_t result = ports_.shell.OpenAddress(LinkAddress(link));
  if (result <= 32) ports_.messages.Error(kBrowserErrorTitle, kBrowserErrorText);
}

void MainWindowCommands::OnExit() { ports_.view.CloseWindow(); }

} // namespace trevallo::ui
