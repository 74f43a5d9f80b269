// The embedded spreadsheet engine behind the spreadsheet interface: workbooks read from files,
// chart sheets copied and configured in memory, the result saved as .xlsx.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/spreadsheet_automation.h"
#include "workbook/embedded/result_workbook.h"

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
  // What the chart copies made so far do not carry over from their template, and where a
  // template's chart came from when it was not a chart sheet: lines for the activity log.
  std::vector<std::string> Notes() const;

private:
  std::shared_ptr<EngineState> state_;
};

// Starts a new embedded application for each run and keeps hold of the last one, so that its
// workbooks stay reachable after the run has dropped its handles (as Excel stays open).
class EmbeddedEngine {
public:
  trevallo::ApplicationFactory Factory();
  // The active workbook of the application started last; nullopt before any run.
  std::optional<ResultWorkbook> ActiveWorkbook() const;
  // The workbook that the application started last opened first from `path`; nullopt if none.
  std::optional<ResultWorkbook> Workbook(const std::string &path) const;
  // The notes of the application started last (EmbeddedApplication::Notes); empty before any.
  std::vector<std::string> Notes() const;

private:
  std::shared_ptr<std::shared_ptr<EngineState>> last_ =
      std::make_shared<std::shared_ptr<EngineState>>();
};

} // namespace trevallo::workbook
