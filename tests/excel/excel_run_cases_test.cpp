// Cases of the run through Excel's automation that the in-process server is enough for.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "excel/excel_application.h"
#include "excel_run_fixture.h"
#include "server/test_server_ids.h"

namespace trevallo::testing {
namespace {

class ExcelRunCases : public ::testing::Test {
protected:
  void SetUp() override {
    server_ = std::make_unique<TestServer>(ServerMode::InProcess);
    server_->DefineWorkbook(kDataPath, kDataSheets);
    server_->DefineWorkbook(kTemplatePath, kTemplateSheets);
  }
  std::unique_ptr<TestServer> server_;
};

std::vector<std::string> AxisCalls(const std::vector<RecordedCall> &calls) {
  std::vector<std::string> axis;
  for (const auto &call : calls) {
    if (call.IsInvoke() && call.object.rfind("Axis(", 0) == 0) axis.push_back(Brief(call));
  }
  return axis;
}

TEST_F(ExcelRunCases, UnknownUnitGoesAsEmptyAndAFlatSeriesLeavesTheScaleToExcel) {
  const std::string path = "C:\\监测数据\\单点.xls";
  server_->DefineWorkbook(path, "W:P1:0.5,0.5");
  ChartRunSettings settings = ExampleSettings();
  settings.interval_unit = "年 ";
  FixedChartRunFields fields(settings);
  EXPECT_EQ(RunBatch(SourcePaths{kTemplatePath, path}, fields, StartExcel), kClosingLine);

  const auto calls = ParseTraffic(server_->Log());
  ExpectWellFormedCalls(calls);
  ExpectSameCalls(AxisCalls(calls), {
                                        "Axis(P1图,xlCategory).MinimumScale put BSTR:2000-1-1",
                                        "Axis(P1图,xlCategory).MaximumScale put BSTR:2008-12-31",
                                        "Axis(P1图,xlCategory).BaseUnitIsAuto put BOOL:true",
                                        "Axis(P1图,xlCategory).MajorUnit put BSTR:1",
                                        "Axis(P1图,xlCategory).MajorUnitScale put EMPTY",
                                        "Axis(P1图,xlCategory).MinorUnit put BSTR:1",
                                        "Axis(P1图,xlCategory).MinorUnitScale put EMPTY",
                                        "Axis(P1图,xlCategory).Crosses put I4:-4114",
                                        "Axis(P1图,xlCategory).CrossesAt put BSTR:2000-1-1",
                                        "Axis(P1图,xlCategory).AxisBetweenCategories put BOOL:true",
                                        "Axis(P1图,xlCategory).ReversePlotOrder put BOOL:false",
                                        "Axis(P1图,xlValue).Select call",
                                        "Axis(P1图,xlValue).ScaleType get",
                                        "Axis(P1图,xlValue).MinimumScaleIsAuto put BOOL:true",
                                        "Axis(P1图,xlValue).MaximumScaleIsAuto put BOOL:true",
                                        "Axis(P1图,xlValue).MinorUnitIsAuto put BOOL:true",
                                        "Axis(P1图,xlValue).MajorUnitIsAuto put BOOL:true",
                                        "Axis(P1图,xlValue).Crosses put I4:4",
                                    });
}

// A template whose value axis is logarithmic: Excel is asked for its scale type and base, and
// given the powers of the base around the data, its units left to it; it is never told to make
// the axis linear, and data of 0 or below leave the scale to it.
TEST_F(ExcelRunCases, LogarithmicValueAxisGetsPowersOfItsBase) {
  const std::string templ = "C:\\模板\\对数模板.xlt";
  const std::string path = "C:\\监测数据\\渗流量.xls";
  server_->DefineWorkbook(templ, "W:说明|C:过程线:log10");
  server_->DefineWorkbook(path, "W:P1:3.5,240|W:P2:0,12");
  FixedChartRunFields fields(ExampleSettings());
  EXPECT_EQ(RunBatch(SourcePaths{templ, path}, fields, StartExcel), kClosingLine);

  const auto calls = ParseTraffic(server_->Log());
  ExpectWellFormedCalls(calls);
  std::vector<std::string> value_axis;
  for (const std::string &call : AxisCalls(calls))
    if (call.find(",xlValue)") != std::string::npos) value_axis.push_back(call);
  ExpectSameCalls(value_axis, {
                                  "Axis(P1图,xlValue).Select call",
                                  "Axis(P1图,xlValue).ScaleType get",
                                  "Axis(P1图,xlValue).LogBase get",
                                  "Axis(P1图,xlValue).MinimumScale put BSTR:1",
                                  "Axis(P1图,xlValue).MaximumScale put BSTR:1000",
                                  "Axis(P1图,xlValue).MinorUnitIsAuto put BOOL:true",
                                  "Axis(P1图,xlValue).MajorUnitIsAuto put BOOL:true",
                                  "Axis(P1图,xlValue).Crosses put I4:-4114",
                                  "Axis(P1图,xlValue).CrossesAt put BSTR:1",
                                  "Axis(P2图,xlValue).Select call",
                                  "Axis(P2图,xlValue).ScaleType get",
                                  "Axis(P2图,xlValue).LogBase get",
                                  "Axis(P2图,xlValue).MinimumScaleIsAuto put BOOL:true",
                                  "Axis(P2图,xlValue).MaximumScaleIsAuto put BOOL:true",
                                  "Axis(P2图,xlValue).MinorUnitIsAuto put BOOL:true",
                                  "Axis(P2图,xlValue).MajorUnitIsAuto put BOOL:true",
                                  "Axis(P2图,xlValue).Crosses put I4:4",
                              });
}

TEST_F(ExcelRunCases, EachRunStartsItsOwnExcelAndItsContextFollowsIt) {
  EXPECT_EQ(RunExample(StartExcel), kClosingLine);
  EXPECT_EQ(RunExample(StartExcel), kClosingLine);

  const auto calls = ParseTraffic(server_->Log());
  size_t second = 0;
  for (size_t i = 1; i < calls.size(); ++i) {
    if (calls[i].type == "create") second = i;
  }
  ASSERT_GT(second, 0u) << "the second run made no new application";
  const std::vector<RecordedCall> first_run(calls.begin(), calls.begin() + second);
  const std::vector<RecordedCall> second_run(calls.begin() + second, calls.end());
  ExpectSameCalls(Invocations(first_run), ExpectedExampleRun());
  ExpectSameCalls(Invocations(second_run), ExpectedExampleRun());
  for (const auto &call : first_run)
    EXPECT_EQ(call.world, 1) << Brief(call);
  // Active workbook, active chart and worksheet functions of the second run are its own Excel's.
  for (const auto &call : second_run)
    EXPECT_EQ(call.world, 2) << Brief(call);
  EXPECT_EQ(server_->LiveWorlds(), 0);
}

TEST_F(ExcelRunCases, DataWorkbookWithChartSheetsIsRefusedBeforeAnyCopy) {
  const std::string path = "C:\\监测数据\\含图表.xls";
  server_->DefineWorkbook(path, "W:EX1:1,2|C:旧图");
  FixedChartRunFields fields(ExampleSettings());
  EXPECT_THROW(RunBatch(SourcePaths{kTemplatePath, path}, fields, StartExcel), BatchNotice);

  const auto actual = Invocations(ParseTraffic(server_->Log()));
  ASSERT_FALSE(actual.empty());
  EXPECT_EQ(actual.back(), "Charts(含图表.xls).Count get");
  EXPECT_EQ(server_->SheetOrder(path), "EX1|旧图");
  EXPECT_EQ(server_->LiveWorlds(), 0);
}

struct AddedWorksheetCase {
  const char *name;
  const char *operation; // the call right after which the user adds a worksheet
  RunStep step;          // the step that meets it
  const char *sheet_order;
};

void PrintTo(const AddedWorksheetCase &c, std::ostream *out) { *out << c.name; }

class AddedWorksheetTest : public ExcelRunCases,
                           public ::testing::WithParamInterface<AddedWorksheetCase> {};

// The run lists the worksheets once, at its start. One added in Excel while it works has no name
// in that list: the loop that meets it stops with the clear message instead of reading past the
// list, and nothing is done for the new worksheet.
TEST_P(AddedWorksheetTest, StopsTheRunWithTheClearMessage) {
  const AddedWorksheetCase &c = GetParam();
  server_->AddWorksheetOnNext(c.operation, kDataPath, "新增");
  FixedChartRunFields fields(ExampleSettings());
  try {
    RunBatch(SourcePaths{kTemplatePath, kDataPath}, fields, StartExcel);
    ADD_FAILURE() << "the run went on";
  } catch (const BatchRunError &e) {
    EXPECT_EQ(e.run_step(), c.step);
    EXPECT_EQ(e.detail(), "数据文件的工作表数目在绘图过程中发生了变化");
  }
  for (const std::string &call : Invocations(ParseTraffic(server_->Log())))
    EXPECT_EQ(call.find("新增"), std::string::npos) << call;
  EXPECT_EQ(server_->SheetOrder(kDataPath), c.sheet_order);
  EXPECT_EQ(server_->LiveWorlds(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, AddedWorksheetTest,
    ::testing::Values(
        // While the template opens: before the copies are counted.
        AddedWorksheetCase{"BeforeTheCopies", "Workbooks.Open", RunStep::CopyChart,
                           "EX1图|EX1|EX2图|EX2|EX3图|EX3|新增"},
        // While the first chart is copied: after the copies, before the charts are bound.
        AddedWorksheetCase{"BeforeTheBinding", "Chart.Copy", RunStep::BindData,
                           "EX1图|EX1|EX2图|EX2|EX3图|EX3|新增"}),
    [](const auto &info) { return std::string(info.param.name); });

struct NotInstalledCase {
  const char *name;
  const CLSID *registered; // what "Excel.Application" points at; null: the identifier is missing
  HRESULT hresult;
};

void PrintTo(const NotInstalledCase &c, std::ostream *out) { *out << c.name; }

class ExcelNotInstalledTest : public ::testing::TestWithParam<NotInstalledCase> {
protected:
  void TearDown() override { RegisterExcelProgId(&testserver::kInProcessApplication); }
};

TEST_P(ExcelNotInstalledTest, IsItsOwnClearCase) {
  RegisterExcelProgId(GetParam().registered);
  try {
    StartExcel();
    FAIL() << "an application started without Excel";
  } catch (const ExcelNotInstalled &e) {
    EXPECT_EQ(static_cast<HRESULT>(e.hresult()), GetParam().hresult);
    EXPECT_NE(e.message().find("Excel.Application"), std::string::npos) << e.message();
  }

  // The run reports it at its first step, before anything else happened.
  FixedChartRunFields fields(ExampleSettings());
  try {
    RunBatch(SourcePaths{kTemplatePath, kDataPath}, fields, StartExcel);
    FAIL() << "the run went on without Excel";
  } catch (const BatchRunError &e) {
    EXPECT_EQ(e.run_step(), RunStep::StartApplication);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Registrations, ExcelNotInstalledTest,
    ::testing::Values(NotInstalledCase{"IdentifierMissing", nullptr, CO_E_CLASSSTRING},
                      NotInstalledCase{"ClassNotRegistered", &testserver::kUnregisteredClass,
                                       REGDB_E_CLASSNOTREG}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ExcelApartment, ThreadAlreadyMultithreadedIsAnErrorNotAMissingExcel) {
  std::string failure;
  bool not_installed = false;
  std::thread worker([&] {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    try {
      StartExcel();
    } catch (const ExcelNotInstalled &) {
      not_installed = true;
    } catch (const AutomationError &e) {
      failure = e.what();
    }
    CoUninitialize();
  });
  worker.join();
  EXPECT_FALSE(not_installed);
  EXPECT_NE(failure.find("CoInitializeEx"), std::string::npos) << failure;
  EXPECT_NE(failure.find("0x80010106"), std::string::npos) << failure; // RPC_E_CHANGED_MODE
}

// More readings than the fixed range holds: the series and the scale reach the last of them, and
// the run says so for that worksheet; a worksheet without readings is warned of.
TEST_F(ExcelRunCases, EveryReadingIsChartedAndAnEmptyWorksheetIsWarnedOf) {
  const std::string path = "C:\\监测数据\\长序列.xls";
  std::string values;
  for (int i = 0; i < 12000; ++i)
    values += std::string(i ? "," : "") + (i == 11999 ? "500" : "1");
  server_->DefineWorkbook(path, "W:长:" + values + "|W:空");
  FixedChartRunFields fields(ExampleSettings());
  std::vector<WorksheetRemark> remarks;
  RunHooks hooks;
  hooks.remark = [&](const WorksheetRemark &remark) { remarks.push_back(remark); };
  EXPECT_EQ(RunBatchWith(SourcePaths{kTemplatePath, path}, fields, StartExcel, hooks),
            kClosingLine);

  std::vector<std::string> briefs;
  std::string value_maximum;
  for (const auto &call : ParseTraffic(server_->Log())) {
    if (!call.IsInvoke()) continue;
    briefs.push_back(Brief(call));
    const std::string put = "Axis(长图,xlValue).MaximumScale put BSTR:";
    if (briefs.back().rfind(put, 0) == 0) value_maximum = briefs.back().substr(put.size());
  }
  auto sent = [&](const std::string &call) {
    return std::find(briefs.begin(), briefs.end(), call) != briefs.end();
  };
  EXPECT_TRUE(sent("Series(长图,1).XValues put DISPATCH:Range(长!A2:A12001)"));
  EXPECT_TRUE(sent("Series(长图,1).Values put DISPATCH:Range(长!B2:B12001)"));
  EXPECT_TRUE(sent("WorksheetFunction.Max call DISPATCH:Range(长!B2:B12001)"));
  ASSERT_FALSE(value_maximum.empty()) << "the scale is set, not left to Excel";
  EXPECT_GE(std::stod(value_maximum), 500) << "the scale covers the last reading";
  EXPECT_TRUE(sent("Series(空图,1).XValues put DISPATCH:Range(空!A2:A8000)"));

  ASSERT_EQ(remarks.size(), 2u);
  EXPECT_EQ(remarks[0].kind, WorksheetRemark::Kind::Note);
  EXPECT_EQ(remarks[0].worksheet, "长");
  EXPECT_NE(remarks[0].text.find("A2:A12001"), std::string::npos) << remarks[0].text;
  EXPECT_EQ(remarks[1].kind, WorksheetRemark::Kind::Warning);
  EXPECT_EQ(remarks[1].worksheet, "空");
}

} // namespace
} // namespace trevallo::testing
