// The embedded spreadsheet engine behind the spreadsheet interface: workbooks read from files,
// chart sheets copied and configured in memory, the result saved as .xlsx.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/spreadsheet_automation.h"
#include "workbook/embedded/result_workbook.h"
#include "workbook/xlsx/xlsx_reader.h"

namespace trevallo::workbook {

struct EngineState;

class EmbeddedApplication : public trevallo::Application {
public:
  EmbeddedApplication();
  // An application over `state`, which others may hold to reach its workbooks later.
  explicit EmbeddedApplication(std::shared_ptr<EngineState> state);
  ~EmbeddedApplication() override;

  void SetVisible(bool visible) override;
  void SetDisplayAlerts(bool display) override;
  // Reads the file; a file it cannot read fails with AutomationError carrying the reason.
  std::unique_ptr<trevallo::Workbook> OpenWorkbook(const std::string &path) override;
  std::unique_ptr<trevallo::ApplicationContext> Context() override;

  bool visible() const;
  bool display_alerts() const;
  // The active workbook, as it stands now; nullopt before any workbook is open.
  std::optional<ResultWorkbook> ActiveWorkbook() const;
  // Every open workbook, in the order they were opened.
  std::vector<ResultWorkbook> Workbooks() const;
  // What the chart copies made so far do not carry over from their template, and where a
  // template's chart came from when it was not a chart sheet: lines for the activity log.
  std::vector<std::string> Notes() const;

  // Told of each sheet read while a workbook opens, on the thread that opens it; what it throws
  // ends the opening and reaches the caller of OpenWorkbook as it is (a run stopped meanwhile).
  void SetReadingProgress(SheetReadProgress progress);

  // Starts applications over this one's workbooks, so that what a run did stays here after the
  // run has dropped its handles (as Excel stays open).
  trevallo::ApplicationFactory Factory() const;

  // The workbook behind a handle of an embedded application, as it stands now. Throws
  // std::invalid_argument for a handle of another application.
  static ResultWorkbook ResultOf(const trevallo::Workbook &workbook);

private:
  std::shared_ptr<EngineState> state_;
};

} // namespace trevallo::workbook
