// A recording double of the spreadsheet interface: a small model of workbooks, sheets and the
// application-level context that logs every operation with its arguments, one line each.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/spreadsheet_automation.h"

namespace trevallo::testing {

// "empty", "bool:true", "i4:2", "r8:1.5", "text:2000-1-1".
std::string Describe(const Value &value);

struct FakeSheet {
  std::string name;
  bool is_chart = false;
  // What the run left on a chart sheet.
  std::string source;
  int series_count = 0;
  std::map<std::string, std::string> settings; // "Title" → "text:…", "Axis1.MinimumScale" → …
};

struct FakeWorkbook {
  std::string label; // "data" or "template": the name the log uses
  std::vector<std::shared_ptr<FakeSheet>> sheets;
  std::vector<std::shared_ptr<FakeSheet>> Charts() const;
  std::vector<std::shared_ptr<FakeSheet>> Worksheets() const;
  std::vector<std::string> Order() const;
};

// Everything one fake application (or several, run after run) shares with the test.
struct FakeExcel {
  // Files the fake can open, by path; opening gives a fresh copy.
  std::map<std::string, FakeWorkbook> files;
  // Max and Min of each worksheet's "B2:B8000".
  std::map<std::string, std::pair<double, double>> extremes;
  // The last used row of each worksheet (100 when not given) and how many numbers the Y range
  // of each holds (99 when not given).
  std::map<std::string, int> last_used_rows;
  std::map<std::string, double> counts;
  // An operation whose log line starts with this text fails with AutomationError.
  std::string fail_at;
  // Right after the operation whose log line starts with this text, a worksheet named
  // `added_worksheet` is added at the end of the opened data workbook, once: a user working in
  // the application while the run goes on.
  std::string add_worksheet_at;
  std::string added_worksheet = "新增";
  // The base of the template chart's logarithmic value axis; nullopt: a linear one.
  std::optional<double> log_base;

  std::vector<std::string> log;
  int applications_started = 0;
  // Opened workbooks of the application started last, in opening order.
  std::vector<std::shared_ptr<FakeWorkbook>> open;

  ApplicationFactory Factory();
  std::shared_ptr<FakeWorkbook> Opened(const std::string &label) const;
};

} // namespace trevallo::testing
