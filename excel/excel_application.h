// Microsoft Excel as the spreadsheet application of a batch run, driven through late-bound OLE
// Automation (IDispatch). Windows only.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/spreadsheet_automation.h"

namespace trevallo {

// The programmatic identifier does not resolve: Excel is not installed (or not registered). The
// window falls back to the embedded engine when it sees this.
class ExcelNotInstalled : public AutomationError {
public:
  ExcelNotInstalled(std::string operation, std::string message, std::int32_t hresult)
      : AutomationError(std::move(operation), std::move(message)), hresult_(hresult) {}
  std::int32_t hresult() const { return hresult_; }

private:
  std::int32_t hresult_;
};

// A COM call failed. `operation()` is "<object>.<member>", `hresult()` what the call returned,
// `scode()` and `description()` what Excel put in its exception information (DISP_E_EXCEPTION),
// the description in Excel's own words and language.
class ExcelCallError : public AutomationError {
public:
  ExcelCallError(std::string operation, std::string message, std::int32_t hresult,
                 std::int32_t scode, std::string description)
      : AutomationError(std::move(operation), std::move(message)), hresult_(hresult), scode_(scode),
        description_(std::move(description)) {}
  std::int32_t hresult() const { return hresult_; }
  std::int32_t scode() const { return scode_; }
  const std::string &description() const { return description_; }

private:
  std::int32_t hresult_;
  std::int32_t scode_;
  std::string description_;
};

struct ExcelOptions {
  // How long a call that a busy Excel rejects is retried before it fails.
  std::chrono::milliseconds busy_timeout{30000};
  // Each member's DISPID is looked up once per run and kind of object and reused (Excel's are
  // fixed per object type). Off: every call looks its member up by name first, twice the calls.
  bool reuse_member_ids = true;
};

inline constexpr const char *kExcelProgId = "Excel.Application";

// Starts a new Excel for one run, on the calling thread (COM is initialised apartment-threaded
// there for as long as any object of the run lives). Excel is never told to quit: dropping the
// objects leaves it running. Throws ExcelNotInstalled or AutomationError.
std::unique_ptr<Application> StartExcel();
std::unique_ptr<Application> StartExcelWith(const ExcelOptions &options);

} // namespace trevallo
