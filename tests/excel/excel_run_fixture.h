// The three-worksheet example run through Excel's automation against the test server, and the
// call sequence it must send.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/batch_run.h"
#include "recorded_traffic.h"
#include "test_server.h"

namespace trevallo::testing {

inline constexpr const char *kDataPath = "C:\\监测数据\\扬压力.xls";
inline constexpr const char *kTemplatePath = "C:\\模板\\过程线模板.xlt";
// Worksheets EX1, EX2, EX3 with their column B; the template's first chart sheet is its second
// sheet, so "Charts(1)" must count chart sheets only.
inline constexpr const char *kDataSheets = "W:EX1:0,10,3.5|W:EX2:121,136.5,130|W:EX3:-7.9,-1.3,-4";
inline constexpr const char *kTemplateSheets = "W:说明|C:过程线|C:备用";

// The window's defaults with the start number 5.
ChartRunSettings ExampleSettings();

// Every call of the example run, in order.
std::vector<std::string> ExpectedExampleRun();
// The calls of the example run up to and including call `count` (counted from 1).
std::vector<std::string> ExpectedExampleRunPrefix(size_t count);

// How the client looked its members up: before every call, or once per run and kind of object.
enum class Lookups { BeforeEachCall, OncePerType };

// The type of a recorded object as the server knows it: "Chart" of "Chart(扬压力.xls!EX1图)".
std::string ServerType(const std::string &object);

// Checks what every call must satisfy: each invoke's member (and named arguments, in the order
// they are passed) was looked up on an object of the same type earlier in the run (`OncePerType`)
// or just before it on the same object (`BeforeEachCall`); locale 1033 throughout; a property put
// carries exactly the one named argument DISPID_PROPERTYPUT.
void ExpectWellFormedCalls(const std::vector<RecordedCall> &calls,
                           Lookups lookups = Lookups::OncePerType);

// Compares call for call and names the first difference.
void ExpectSameCalls(const std::vector<std::string> &actual,
                     const std::vector<std::string> &expected);

// Runs the example with `factory`, returning the closing line.
std::string RunExample(const ApplicationFactory &factory);

class ExcelServerTest : public ::testing::TestWithParam<ServerMode> {
protected:
  void SetUp() override;
  std::unique_ptr<TestServer> server_;
};

std::string ServerModeParamName(const ::testing::TestParamInfo<ServerMode> &info);

} // namespace trevallo::testing
