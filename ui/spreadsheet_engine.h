// The spreadsheet application a run drives, as the window sees it: the factory the batch run
// starts its application with, and the data workbook the run left behind.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/batch_run.h"
#include "engine/spreadsheet_automation.h"
#include "render/chart_drawing.h"

namespace trevallo::ui {

struct ResultSheetInfo {
  std::string name;
  bool is_chart = false;
};

struct CellText {
  std::uint32_t row = 0; // from 0
  std::uint32_t column = 0;
  std::string text; // as the cell shows it: dates as yyyy-mm-dd, numbers in general form
};

// A data workbook after a complete run, unsaved. Used from one thread at a time.
class ResultDocument {
public:
  virtual ~ResultDocument() = default;
  virtual std::string Title() const = 0; // the data workbook's file name
  virtual std::vector<ResultSheetInfo> Sheets() const = 0;
  virtual std::size_t ActiveSheet() const = 0; // index into Sheets(): the last chart sheet
  // The cells of a worksheet, sorted by row then column.
  virtual std::vector<CellText> Cells(std::size_t sheet) const = 0;
  // A chart sheet's chart as the chart renderer draws it (plain data, no toolkit): its series
  // with their cells read, its axes and the template's look. What cannot be drawn is named in
  // its not_drawn list; a chart sheet the engine keeps only as it was read gives such a drawing
  // too, never an exception.
  virtual render::ChartDrawing Chart(std::size_t sheet) const = 0;
  // ".xlsm" for a workbook with macros (so they stay), else ".xlsx".
  virtual std::string SaveExtension() const = 0;
  // Writes the workbook; throws std::runtime_error saying why it failed.
  virtual void SaveAs(const std::string &path) const = 0;
};

// One spreadsheet application, started afresh for a run.
class SpreadsheetEngine {
public:
  virtual ~SpreadsheetEngine() = default;
  // Named in the log, so the user knows which application drew the charts.
  virtual std::string Name() const = 0;
  virtual trevallo::ApplicationFactory Factory() = 0;
  // The data workbook as the run handed it back; throws std::runtime_error when it is not one of
  // this engine's workbooks. Null when the application keeps the result itself, shown to the
  // user (Excel). Called on the run's thread.
  virtual std::shared_ptr<ResultDocument> Result(const trevallo::Workbook &data_workbook) = 0;
  // What the application has to say of the runs so far beyond their outcome (what a chart
  // template gives that its copies do not carry over, where its chart came from): log lines.
  virtual std::vector<std::string> Notes() const { return {}; }
  // Told of each sheet read as the application opens a workbook, with the number of its sheets,
  // on the run's thread; what it throws ends the opening (a stopped run). An application that
  // cannot tell (Excel) never calls it.
  virtual void OnReading(std::function<void(int sheet, int sheets)> progress) { (void)progress; }
};

// Chooses and starts the application of one run; called on the run's own thread.
using EngineFactory = std::function<std::unique_ptr<SpreadsheetEngine>()>;

} // namespace trevallo::ui
