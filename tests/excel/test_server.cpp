#include "test_server.h"

#include <cstdio>
#include <stdexcept>

#include "server/test_server_ids.h"

namespace trevallo::testing {

namespace {

std::wstring Wide(const std::string &utf8) {
  if (utf8.empty()) return {};
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::string Utf8(BSTR text) {
  if (!text) return {};
  const int length = static_cast<int>(SysStringLen(text));
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), n, nullptr, nullptr);
  return out;
}

std::wstring GuidText(const GUID &guid) {
  wchar_t text[64];
  StringFromGUID2(guid, text, 64);
  return text;
}

void Check(LSTATUS status, const char *what) {
  if (status != ERROR_SUCCESS) {
    throw std::runtime_error(std::string("registry: ") + what +
                             " failed: " + std::to_string(status));
  }
}

void SetValue(const std::wstring &key, const wchar_t *name, const std::wstring &value) {
  HKEY handle = nullptr;
  Check(RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle,
                        nullptr),
        "create key");
  const LSTATUS status =
      RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(value.c_str()),
                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(handle);
  Check(status, "set value");
}

// The server's DLL and EXE lie beside the test program.
std::wstring BesideTestProgram(const wchar_t *file) {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring dir(path, n);
  return dir.substr(0, dir.find_last_of(L"\\/") + 1) + file;
}

void RegisterClasses() {
  const std::wstring dll = BesideTestProgram(L"trevallo_test_excel_server.dll");
  const std::wstring exe = BesideTestProgram(L"trevallo_test_excel_server.exe");
  for (const CLSID &clsid : {testserver::kInProcessApplication, testserver::kInProcessJournal}) {
    const std::wstring key = L"CLSID\\" + GuidText(clsid) + L"\\InprocServer32";
    SetValue(key, nullptr, dll);
    SetValue(key, L"ThreadingModel", L"Apartment");
  }
  for (const CLSID &clsid : {testserver::kLocalApplication, testserver::kLocalJournal}) {
    SetValue(L"CLSID\\" + GuidText(clsid) + L"\\LocalServer32", nullptr, L"\"" + exe + L"\"");
  }
}

} // namespace

const char *ServerModeName(ServerMode mode) {
  return mode == ServerMode::InProcess ? "InProcess" : "OutOfProcess";
}

void RegisterExcelProgId(const CLSID *clsid) {
  if (!clsid) {
    const LSTATUS status = RegDeleteTreeW(HKEY_CLASSES_ROOT, L"Excel.Application");
    if (status != ERROR_FILE_NOT_FOUND) Check(status, "delete Excel.Application");
    return;
  }
  SetValue(L"Excel.Application\\CLSID", nullptr, GuidText(*clsid));
}

TestServer::TestServer(ServerMode mode) : mode_(mode) {
  const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (FAILED(hr)) throw std::runtime_error("CoInitializeEx failed");
  initialised_ = true;
  RegisterClasses();
  const bool in_process = mode == ServerMode::InProcess;
  RegisterExcelProgId(in_process ? &testserver::kInProcessApplication
                                 : &testserver::kLocalApplication);
  // A server that an earlier test left is on its way out for a moment after its last object
  // went: ask again until a live one answers.
  HRESULT created = E_FAIL;
  for (int attempt = 0; attempt < 100; ++attempt) {
    created =
        CoCreateInstance(in_process ? testserver::kInProcessJournal : testserver::kLocalJournal,
                         nullptr, in_process ? CLSCTX_INPROC_SERVER : CLSCTX_LOCAL_SERVER,
                         IID_IDispatch, reinterpret_cast<void **>(&journal_));
    if (SUCCEEDED(created) || in_process) break;
    std::fprintf(stderr, "test server not reached yet (0x%08lX), asking again\n",
                 static_cast<unsigned long>(created));
    Sleep(100);
  }
  if (FAILED(created)) {
    CoUninitialize();
    throw std::runtime_error("cannot reach the test server's journal: " + std::to_string(created));
  }
  VARIANT cleared = Invoke(testserver::kClear, DISPATCH_METHOD, {});
  VariantClear(&cleared);
  if (!in_process) {
    VARIANT pid = Invoke(testserver::kProcessId, DISPATCH_PROPERTYGET, {});
    if (pid.vt == VT_I4) {
      server_process_ = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid.lVal));
    }
  }
}

TestServer::~TestServer() {
  if (journal_) journal_->Release();
  // The server quits when its last object goes; the next test must not meet it on its way out.
  if (server_process_) {
    WaitForSingleObject(server_process_, 15000);
    CloseHandle(server_process_);
  }
  if (initialised_) CoUninitialize();
}

VARIANT TestServer::Invoke(DISPID member, WORD flags, std::vector<std::string> texts, int number) {
  std::vector<VARIANT> arguments;
  if (number >= 0) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = number;
    arguments.push_back(v);
  }
  // Last argument first.
  for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    const std::wstring w = Wide(*it);
    v.bstrVal = SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
    arguments.push_back(v);
  }
  DISPPARAMS params{arguments.empty() ? nullptr : arguments.data(), nullptr,
                    static_cast<UINT>(arguments.size()), 0};
  VARIANT result;
  VariantInit(&result);
  const HRESULT hr =
      journal_->Invoke(member, IID_NULL, 1033, flags, &params, &result, nullptr, nullptr);
  for (auto &v : arguments)
    VariantClear(&v);
  if (FAILED(hr)) throw std::runtime_error("journal call failed: " + std::to_string(hr));
  return result;
}

void TestServer::DefineWorkbook(const std::string &path, const std::string &sheets) {
  VARIANT r = Invoke(testserver::kDefineWorkbook, DISPATCH_METHOD, {path, sheets});
  VariantClear(&r);
}

std::string TestServer::Log() {
  VARIANT r = Invoke(testserver::kLog, DISPATCH_PROPERTYGET, {});
  const std::string text = r.vt == VT_BSTR ? Utf8(r.bstrVal) : std::string();
  VariantClear(&r);
  return text;
}

void TestServer::FailNext(const std::string &operation, const std::string &description) {
  VARIANT r = Invoke(testserver::kFailNext, DISPATCH_METHOD, {operation, description});
  VariantClear(&r);
}

void TestServer::AddWorksheetOnNext(const std::string &operation, const std::string &path,
                                    const std::string &name) {
  VARIANT r = Invoke(testserver::kAddWorksheetOnNext, DISPATCH_METHOD, {operation, path, name});
  VariantClear(&r);
}

void TestServer::RejectNext(int count) {
  VARIANT r = Invoke(testserver::kRejectNext, DISPATCH_METHOD, {}, count);
  VariantClear(&r);
}

namespace {
int IntOf(VARIANT v) {
  const int value = v.vt == VT_I4 ? v.lVal : -1;
  VariantClear(&v);
  return value;
}
} // namespace

int TestServer::Rejected() {
  return IntOf(Invoke(testserver::kRejected, DISPATCH_PROPERTYGET, {}));
}
int TestServer::LiveWorlds() {
  return IntOf(Invoke(testserver::kLiveWorlds, DISPATCH_PROPERTYGET, {}));
}
int TestServer::OutstandingReferences() {
  return IntOf(Invoke(testserver::kOutstandingReferences, DISPATCH_PROPERTYGET, {}));
}

std::string TestServer::SheetOrder(const std::string &path) {
  VARIANT r = Invoke(testserver::kSheetOrder, DISPATCH_PROPERTYGET, {path});
  const std::string text = r.vt == VT_BSTR ? Utf8(r.bstrVal) : std::string();
  VariantClear(&r);
  return text;
}

} // namespace trevallo::testing
