// The test automation server as a test sees it: registered as "Excel.Application" in the Wine
// prefix (in-process DLL or out-of-process local server), with its journal at hand.
#pragma once

#include <windows.h>

#include <oleauto.h>

#include <ostream>
#include <string>
#include <vector>

namespace trevallo::testing {

enum class ServerMode { InProcess, OutOfProcess };
const char *ServerModeName(ServerMode mode);
inline void PrintTo(ServerMode mode, std::ostream *out) { *out << ServerModeName(mode); }

// Points "Excel.Application" at `clsid`, or removes the identifier when null.
void RegisterExcelProgId(const CLSID *clsid);

class TestServer {
public:
  // Registers the server's classes, points "Excel.Application" at the application of `mode`
  // and connects to a journal that starts empty.
  explicit TestServer(ServerMode mode);
  TestServer(const TestServer &) = delete;
  TestServer &operator=(const TestServer &) = delete;
  ~TestServer();

  ServerMode mode() const { return mode_; }
  void DefineWorkbook(const std::string &path, const std::string &sheets);
  std::string Log();
  void FailNext(const std::string &operation, const std::string &description);
  // A worksheet added by the user while the run works (see kAddWorksheetOnNext).
  void AddWorksheetOnNext(const std::string &operation, const std::string &path,
                          const std::string &name);
  void RejectNext(int count);
  int Rejected();
  int LiveWorlds();
  int OutstandingReferences();
  std::string SheetOrder(const std::string &path);

private:
  VARIANT Invoke(DISPID member, WORD flags, std::vector<std::string> texts, int number = -1);
  ServerMode mode_;
  bool initialised_ = false;
  IDispatch *journal_ = nullptr;
  HANDLE server_process_ = nullptr; // out of process: waited for at the end
};

} // namespace trevallo::testing
