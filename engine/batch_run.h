// The batch chart run: one finished chart sheet, copied from the template's first chart sheet, in
// front of every worksheet of the data workbook.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <string>

#include "base/error.h"

#include "chart_run_fields.h"
#include "spreadsheet_automation.h"

namespace trevallo {

inline constexpr const char *kNoDataFileNotice = "请先打开数据文件！";
inline constexpr const char *kDataHasChartsNotice =
    "数据文件中已含有图表工作表，请选择只含数据工作表的文件。";
inline constexpr const char *kRunStoppedNotice = "绘图已停止：没有写出任何文件，数据文件没有改动。";
inline constexpr const char *kClosingLine =
    "绘图完成。Trevallo1.0 由 Quenmar 开发，版权所有，技术支持请联系 Quenmar。";

// The cells of a worksheet that its chart's series shows: the X values (dates) and Y values, to
// the worksheet's last used row when its readings go beyond these.
inline constexpr const char *kXValuesAddress = "A2:A8000";
inline constexpr const char *kYValuesAddress = "B2:B8000";
inline constexpr std::int32_t kLastFixedRow = 8000;

struct SourcePaths {
  std::string template_path;      // the chart template
  std::string data_workbook_path; // the data workbook
};

// A user mistake found before any chart is touched; the window shows `what()` as an information
// message.
class BatchNotice : public InputError {
public:
  explicit BatchNotice(const std::string &notice) : InputError(notice, "start run", {}, notice) {}
};

// The steps of a run, as a failure names them.
enum class RunStep {
  StartApplication,
  OpenDataWorkbook,
  ListWorksheets,
  OpenTemplate,
  CopyChart,
  RenameChart,
  ReadSettings,
  BindData,
  SetTitles,
  CategoryAxis,
  ValueAxis,
};
const char *RunStepDescription(RunStep step);

// A run stopped at `step`. What was done until then stays in the application; `worksheet` is the
// worksheet being worked on (empty outside the per-sheet steps) and `detail` the cause, in the
// application's own words where it came from the application. `original` is the exception that
// stopped it, so a caller can tell its kind (the application not installed, say) and react to it.
// As an Error: step() is the step's description, place().sheet the worksheet, cause() the detail.
class BatchRunError : public Error {
public:
  BatchRunError(RunStep step, std::string worksheet, std::string detail,
                std::exception_ptr original = nullptr);
  RunStep run_step() const { return run_step_; }
  const std::string &worksheet() const { return place().sheet; }
  const std::string &detail() const { return cause(); }
  const std::exception_ptr &original() const { return original_; }

private:
  RunStep run_step_;
  std::exception_ptr original_;
};

// What the user reads of a failed run: the step and worksheet, then the application's own words,
// without the name of the object model's member that failed.
std::string UserMessage(const BatchRunError &error);

// Called after each finished chart with its position and the number of charts.
using RunProgress = std::function<void(int chart, int total)>;

// The run was stopped on request (RunHooks::stop) before it was complete; what it did until then
// stays in the application, unsaved.
class RunStopped : public InputError {
public:
  RunStopped() : InputError(kRunStoppedNotice, "stop run", {}, kRunStoppedNotice) {}
};

// What the run says of a worksheet beyond its chart: a warning when the chart shows none of its
// readings, a note when the chart reaches beyond the fixed range.
struct WorksheetRemark {
  enum class Kind { Warning, Note };
  Kind kind = Kind::Warning;
  std::string worksheet;
  std::string text; // the line for the log, naming the worksheet
};
using RemarkSink = std::function<void(const WorksheetRemark &)>;

// The chart's ranges of a worksheet whose used range ends at `last_used_row`: the fixed ones,
// or to that row when it lies beyond them.
std::string XValuesAddress(std::int32_t last_used_row);
std::string YValuesAddress(std::int32_t last_used_row);

// What a caller learns of a run while it works, and how it stops one. Every member may be empty.
struct RunHooks {
  RunProgress progress;
  // Each worksheet's remarks, as its chart is made.
  RemarkSink remark;
  // Once before the data workbook is opened (reading it may take a while), and once after.
  std::function<void()> reading;
  std::function<void()> read;
  // Set from any thread, it stops the run before its next worksheet with RunStopped.
  const std::atomic<bool> *stop = nullptr;
};

// Runs the batch and returns the closing log line. Throws BatchNotice for the user mistakes and
// BatchRunError for every other failure; the closing line exists only for a complete run. Given
// `data_workbook`, a complete run hands the data workbook, charts and all, back through it (for a
// caller that saves it); otherwise the run drops its handle, and the workbook stays open in the
// application.
std::string RunBatch(const SourcePaths &paths, ChartRunFields &fields,
                     const ApplicationFactory &start_application, const RunProgress &progress = {},
                     std::unique_ptr<Workbook> *data_workbook = nullptr);
// RunBatch with every hook; RunStopped when stopped.
std::string RunBatchWith(const SourcePaths &paths, ChartRunFields &fields,
                         const ApplicationFactory &start_application, const RunHooks &hooks,
                         std::unique_ptr<Workbook> *data_workbook = nullptr);

} // namespace trevallo
