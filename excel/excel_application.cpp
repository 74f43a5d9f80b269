#include "excel/excel_application.h"

#include <windows.h>

#include <objbase.h>

#include "com_error.h"
#include "com_text.h"
#include "excel_objects.h"

namespace trevallo {

namespace {

[[noreturn]] void ThrowNotInstalled(const char *operation, HRESULT hr) {
  throw ExcelNotInstalled(operation,
                          std::string("本机没有安装 Microsoft Excel（\"") + kExcelProgId +
                              "\" 未注册，HRESULT " + com::HresultHex(hr) + "）",
                          static_cast<std::int32_t>(hr));
}

} // namespace

std::unique_ptr<Application> StartExcel() { return StartExcelWith(ExcelOptions{}); }

std::unique_ptr<Application> StartExcelWith(const ExcelOptions &options) {
  auto session = std::make_shared<com::ComSession>(options.busy_timeout, options.reuse_member_ids);

  const std::wstring prog_id = com::Utf16FromUtf8(kExcelProgId);
  CLSID clsid;
  HRESULT hr = CLSIDFromProgID(prog_id.c_str(), &clsid);
  if (hr == CO_E_CLASSSTRING || hr == REGDB_E_CLASSNOTREG) ThrowNotInstalled("CLSIDFromProgID", hr);
  if (FAILED(hr)) com::ThrowCallError("CLSIDFromProgID", hr);

  // Always a new instance: a running Excel belongs to the user and is never taken over.
  com::ComPtr<IDispatch> application;
  hr = CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IDispatch,
                        reinterpret_cast<void **>(application.Receive()));
  if (hr == REGDB_E_CLASSNOTREG) ThrowNotInstalled("CoCreateInstance", hr);
  if (FAILED(hr)) com::ThrowCallError("CoCreateInstance", hr);

  return std::make_unique<com::ExcelApplication>(
      com::AutomationObject(std::move(session), std::move(application), "Application"));
}

} // namespace trevallo
