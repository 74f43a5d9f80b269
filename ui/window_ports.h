// The small interfaces through which the window's commands reach the toolkit and the system. A
// view implements each with its toolkit; tests put fakes in their place. Texts are UTF-8.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/chart_run_fields.h"

namespace trevallo::ui {

class ResultDocument;

// The settings fields: the current text of each field and combo box the run reads.
using SettingsFields = trevallo::ChartRunFields;

// The activity log: lines appended at the end, never changed.
class ActivityLog {
public:
  virtual ~ActivityLog() = default;
  virtual void Append(const std::string &line) = 0;
};

// The file-open dialog. `filter` is "description|pattern|description|pattern…", a pattern
// may hold several patterns joined by ";". After ShowOpen, FileName is the full path chosen, or
// empty when the user cancelled.
class FileOpenDialog {
public:
  virtual ~FileOpenDialog() = default;
  virtual void SetFilter(const std::string &filter) = 0;
  virtual void ShowOpen() = 0;
  virtual std::string FileName() const = 0;
};

// Modal message boxes; they return when the user has closed them.
class Messages {
public:
  virtual ~Messages() = default;
  // Information icon, one OK button, titled "信息提示".
  virtual void Information(const std::string &text) = 0;
  // Critical icon (style 16), one OK button.
  virtual void Error(const std::string &title, const std::string &text) = 0;
};

// The browser panel: Navigate returns at once, the page loads by itself.
class BrowserPanel {
public:
  virtual ~BrowserPanel() = default;
  virtual void Navigate(const std::string &address) = 0;
};

// The desktop's shell. OpenAddress hands a web address to the default browser and answers as the
// Windows shell does: above 32 when it was handed on, 32 or less when that failed. OpenFile opens
// a document in the program the desktop has for it; false when that could not be started.
class Shell {
public:
  virtual ~Shell() = default;
  virtual std::int32_t OpenAddress(const std::string &address) = 0;
  virtual bool OpenFile(const std::string &path) = 0;
};

// Runs a function on the window's thread, after the events already waiting; callable from any
// thread.
class WindowThread {
public:
  virtual ~WindowThread() = default;
  virtual void Post(std::function<void()> task) = 0;
};

// What the commands ask of the window itself.
class WindowView {
public:
  virtual ~WindowView() = default;
  virtual void AddComboItem(const std::string &combo, const std::string &item) = 0;
  // While a run works the window takes no input but keeps painting; only its stop button
  // (kStopRunButton) shows and takes clicks then.
  virtual void SetRunning(bool running) = 0;
  // While the run reads the data workbook, before any chart: as it begins (sheet 0), then after
  // each sheet read when the application tells.
  virtual void ShowReading(int sheet, int total) = 0;
  // After each finished chart of a run.
  virtual void ShowProgress(int chart, int total) = 0;
  // The run is over: the caption as before it and the stop button gone. The window still takes
  // no input until SetRunning(false), after the run's message or result.
  virtual void ShowRunEnded() = 0;
  // Drops the keys and clicks that reached the window while it took no input, so that none of
  // them lands in the dialog that opens next.
  virtual void DiscardPendingInput() = 0;
  // Moves the focus to a control of the form, by its id.
  virtual void FocusControl(const std::string &control) = 0;
  // After a complete run whose application left its result to the window (Excel keeps its own):
  // the data workbook as the run left it.
  virtual void ShowResult(std::shared_ptr<ResultDocument> result) = 0;
  // The exit command: the main window goes without a question.
  virtual void CloseWindow() = 0;
};

} // namespace trevallo::ui
