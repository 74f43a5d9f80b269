// The batch run through Excel's automation, call for call against the test server, in and out of
// process.
#include <gtest/gtest.h>

#include <iostream>
#include <set>

#include "excel/excel_application.h"
#include "excel_run_fixture.h"

namespace trevallo::testing {
namespace {

using ExcelTraffic = ExcelServerTest;

// The calls of each chart: from the fetch of the active workbook that starts it (three calls
// before its Activate), with the lookups just before that, to the start of the next chart.
struct ChartCost {
  std::string chart;
  int invokes = 0;
  int lookups = 0;
};

std::vector<ChartCost> CostPerChart(const std::vector<RecordedCall> &calls) {
  std::vector<size_t> starts;
  std::vector<size_t> invoke_positions;
  for (size_t i = 0; i < calls.size(); ++i) {
    if (!calls[i].IsInvoke()) continue;
    invoke_positions.push_back(i);
    if (calls[i].member == "Activate" && invoke_positions.size() >= 4) {
      size_t start = invoke_positions[invoke_positions.size() - 4];
      while (start > 0 && calls[start - 1].type == "names")
        --start; // its lookups
      starts.push_back(start);
    }
  }
  std::vector<ChartCost> costs;
  for (size_t k = 0; k < starts.size(); ++k) {
    const size_t end = k + 1 < starts.size() ? starts[k + 1] : calls.size();
    ChartCost cost;
    for (size_t i = starts[k]; i < end; ++i) {
      if (calls[i].IsInvoke()) ++cost.invokes;
      if (calls[i].type == "names") ++cost.lookups;
      if (calls[i].IsInvoke() && calls[i].member == "Activate") cost.chart = calls[i].object;
    }
    costs.push_back(cost);
  }
  return costs;
}

// The calls of one application instance (one run) of the journal.
std::vector<RecordedCall> CallsOfWorld(const std::vector<RecordedCall> &calls, int world) {
  std::vector<RecordedCall> of_world;
  for (const RecordedCall &call : calls) {
    if (call.world == world) of_world.push_back(call);
  }
  return of_world;
}

ExcelOptions LookingUpEveryCall() {
  ExcelOptions options;
  options.reuse_member_ids = false;
  return options;
}

TEST_P(ExcelTraffic, ThreeWorksheetRunSendsExactlyTheRunsOperations) {
  // The same run three times: looking each member up before every call, then twice reusing the
  // DISPIDs, each run with an Excel of its own.
  EXPECT_EQ(RunExample([] { return StartExcelWith(LookingUpEveryCall()); }), kClosingLine);
  EXPECT_EQ(RunExample(StartExcel), kClosingLine);
  EXPECT_EQ(RunExample(StartExcel), kClosingLine);

  const auto all = ParseTraffic(server_->Log());
  const auto each_call = CallsOfWorld(all, 1);
  const auto reused = CallsOfWorld(all, 2);
  const auto reused_again = CallsOfWorld(all, 3);
  // The Invoke sequence is the same whichever way the DISPIDs were found.
  ExpectSameCalls(Invocations(each_call), ExpectedExampleRun());
  ExpectSameCalls(Invocations(reused), ExpectedExampleRun());
  ExpectSameCalls(Invocations(reused_again), ExpectedExampleRun());
  ExpectWellFormedCalls(each_call, Lookups::BeforeEachCall);
  ExpectWellFormedCalls(reused, Lookups::OncePerType);
  ExpectWellFormedCalls(reused_again, Lookups::OncePerType);
  EXPECT_EQ(server_->SheetOrder(kDataPath), "EX1图|EX1|EX2图|EX2|EX3图|EX3");
  EXPECT_EQ(server_->SheetOrder(kTemplatePath), "说明|过程线|备用");

  // Every reference the run took is given back; nothing asked Excel to quit (the traffic above
  // holds no such call), so a real Excel stays open.
  EXPECT_EQ(server_->LiveWorlds(), 0);
  EXPECT_EQ(server_->OutstandingReferences(), 0);

  // Reused, a member is looked up once per type of object in a run: never twice the same names
  // on objects of one type.
  std::set<std::pair<std::string, std::vector<std::string>>> keys;
  int lookups = 0;
  for (const RecordedCall &call : reused) {
    if (call.type != "names") continue;
    ++lookups;
    EXPECT_TRUE(keys.emplace(ServerType(call.object), call.names).second)
        << "looked up again: " << call.object << " " << call.names[0];
  }
  // Each run starts afresh: the second Excel may be another version with DISPIDs of its own.
  int lookups_again = 0;
  for (const RecordedCall &call : reused_again)
    lookups_again += call.type == "names";
  EXPECT_EQ(lookups_again, lookups);

  const auto before = CostPerChart(each_call);
  const auto after = CostPerChart(reused);
  ASSERT_EQ(before.size(), 3u);
  ASSERT_EQ(after.size(), 3u);
  for (size_t k = 0; k < before.size(); ++k) {
    SCOPED_TRACE(before[k].chart);
    for (const auto &[cost, how] : {std::pair{before[k], "looked up before each call"},
                                    std::pair{after[k], "DISPIDs reused"}}) {
      std::cout << "[ automation calls ] " << ServerModeName(GetParam()) << " " << cost.chart
                << ": " << cost.invokes << " Invoke + " << cost.lookups
                << " GetIDsOfNames = " << cost.invokes + cost.lookups << " calls per chart (" << how
                << ")\n";
    }
    EXPECT_EQ(before[k].invokes, before.front().invokes) << "the cost per chart must not vary";
    EXPECT_EQ(before[k].lookups, before[k].invokes);
    EXPECT_EQ(after[k].invokes, before[k].invokes);
    // A chart after the first costs its Invokes alone.
    if (k > 0) {
      EXPECT_EQ(after[k].lookups, 0);
    }
  }
  EXPECT_LT(after.front().lookups, after.front().invokes);
}

TEST_P(ExcelTraffic, RejectedTwiceThenAcceptedRunsToTheEnd) {
  server_->RejectNext(2);
  EXPECT_EQ(RunExample(StartExcel), kClosingLine);

  const auto calls = ParseTraffic(server_->Log());
  EXPECT_EQ(server_->Rejected(), 2);
  int rejections = 0;
  for (const auto &call : calls)
    rejections += call.type == "reject";
  EXPECT_EQ(rejections, 2);
  // The rejected calls were made again, each once: the traffic is the plain run's.
  ExpectSameCalls(Invocations(calls), ExpectedExampleRun());
  EXPECT_EQ(server_->LiveWorlds(), 0);
}

TEST_P(ExcelTraffic, ExcelsOwnChineseDescriptionEndsTheRunAtThatCall) {
  const std::string description = "不能设置 Axis 类的 MinimumScale 属性";
  server_->FailNext("Axis.MinimumScale", description);
  try {
    RunExample(StartExcel);
    FAIL() << "the run went on past a failed call";
  } catch (const BatchRunError &e) {
    EXPECT_EQ(e.run_step(), RunStep::CategoryAxis);
    EXPECT_EQ(e.worksheet(), "EX1");
    EXPECT_NE(e.detail().find("Axis.MinimumScale"), std::string::npos) << e.detail();
    EXPECT_NE(e.detail().find(description), std::string::npos) << e.detail();
    EXPECT_NE(e.detail().find("0x800A03EC"), std::string::npos) << e.detail();
  }

  const auto actual = Invocations(ParseTraffic(server_->Log()));
  ASSERT_FALSE(actual.empty());
  EXPECT_EQ(actual.back(), "Axis(EX1图,xlCategory).MinimumScale put BSTR:2000-1-1");
  ExpectSameCalls(actual, ExpectedExampleRunPrefix(actual.size()));
  // The copies stay made and named; every reference is given back on the way out.
  EXPECT_EQ(server_->SheetOrder(kDataPath), "EX1图|EX1|EX2图|EX2|EX3图|EX3");
  EXPECT_EQ(server_->LiveWorlds(), 0);
  EXPECT_EQ(server_->OutstandingReferences(), 0);
}

TEST_P(ExcelTraffic, FailedCallCarriesMemberHresultAndDescription) {
  auto excel = StartExcel();
  const std::string missing = "C:\\没有\\这个文件.xls";
  try {
    excel->OpenWorkbook(missing);
    FAIL() << "opening a missing file succeeded";
  } catch (const ExcelCallError &e) {
    EXPECT_EQ(e.operation(), "Workbooks.Open");
    EXPECT_EQ(static_cast<HRESULT>(e.hresult()), DISP_E_EXCEPTION);
    EXPECT_EQ(static_cast<HRESULT>(e.scode()), static_cast<HRESULT>(0x800A03EC));
    EXPECT_EQ(e.description(),
              "无法找到“" + missing + "”。请检查文件名的拼写，并检查文件位置是否正确。");
    EXPECT_NE(e.message().find(e.description()), std::string::npos);
  }
}

TEST_P(ExcelTraffic, BusyBeyondTheTimeoutFailsTheCallItself) {
  server_->RejectNext(1000000);
  {
    ExcelOptions options;
    options.busy_timeout = std::chrono::milliseconds(300);
    auto excel = StartExcelWith(options);
    try {
      excel->SetVisible(true);
      FAIL() << "a call rejected without end succeeded";
    } catch (const ExcelCallError &e) {
      EXPECT_EQ(e.operation(), "Application.Visible");
      const HRESULT hr = e.hresult();
      EXPECT_TRUE(hr == RPC_E_CALL_REJECTED || hr == RPC_E_SERVERCALL_RETRYLATER) << hr;
      EXPECT_NE(e.message().find("Excel 正忙"), std::string::npos) << e.message();
    }
  }
  server_->RejectNext(0);
  EXPECT_GE(server_->Rejected(), 1);
  EXPECT_EQ(server_->LiveWorlds(), 0);
}

INSTANTIATE_TEST_SUITE_P(Servers, ExcelTraffic,
                         ::testing::Values(ServerMode::InProcess, ServerMode::OutOfProcess),
                         ServerModeParamName);

} // namespace
} // namespace trevallo::testing
