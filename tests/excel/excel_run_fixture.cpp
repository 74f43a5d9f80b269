#include "excel_run_fixture.h"

#include <windows.h>

#include <oleauto.h>

#include <cwctype>

namespace trevallo::testing {

namespace {

const std::string kData = "扬压力.xls";
const std::string kTemplate = "过程线模板.xlt";

struct ExampleChart {
  std::string name;
  int index;
  std::string title;
  // The scale text's pieces for the worksheet's extremes: maximum, minimum, major unit.
  std::string axis_maximum, axis_minimum, major_unit;
};

const ExampleChart kCharts[] = {
    {"EX1", 1, "图6-5   混凝土坝护坦EX1测点扬压力人工测值变化过程线", "10", "0", "2.5"},
    {"EX2", 2, "图6-6   混凝土坝护坦EX2测点扬压力人工测值变化过程线", "136.51", "121", "5.17"},
    {"EX3", 3, "图6-7   混凝土坝护坦EX3测点扬压力人工测值变化过程线", "-1.3", "-7.9", "2.2"},
};

void AppendChart(std::vector<std::string> &e, const ExampleChart &c) {
  const std::string i = std::to_string(c.index);
  const std::string chart = "Chart(" + kData + "!" + c.name + "图)";
  const std::string sheet = "Worksheet(" + kData + "!" + c.name + ")";
  const std::string category = "Axis(" + c.name + "图,xlCategory)";
  const std::string value = "Axis(" + c.name + "图,xlValue)";
  const std::string series = "Series(" + c.name + "图,1)";
  const std::vector<std::string> block = {
      // Activate chart i.
      "Application.ActiveWorkbook get",
      "Workbook(" + kData + ").Charts get",
      "Charts(" + kData + ").Item get I4:" + i,
      chart + ".Activate call",
      // SetSourceData Source:=Sheets(name).Range("a:b"), PlotBy:=xlColumns.
      "Application.ActiveWorkbook get",
      "Workbook(" + kData + ").Sheets get",
      "Sheets(" + kData + ").Item get BSTR:" + c.name,
      sheet + ".Range get BSTR:a:b",
      "Application.ActiveWorkbook get",
      "Workbook(" + kData + ").Charts get",
      "Charts(" + kData + ").Item get I4:" + i,
      chart + ".SetSourceData call Source:=DISPATCH:Range(" + c.name + "!a:b), PlotBy:=I4:2",
      // The last used row: the heading and three readings fit in the fixed ranges.
      "Application.ActiveWorkbook get",
      "Workbook(" + kData + ").Sheets get",
      "Sheets(" + kData + ").Item get BSTR:" + c.name,
      sheet + ".UsedRange get",
      "Range(" + c.name + "!A1:B4).Row get",
      "Range(" + c.name + "!A1:B4).Rows get",
      "Range(" + c.name + "!A1:B4).Count get",
      // The X and Y ranges.
      "Application.ActiveWorkbook get",
      "Workbook(" + kData + ").Sheets get",
      "Sheets(" + kData + ").Item get BSTR:" + c.name,
      sheet + ".Range get BSTR:A2:A8000",
      "Application.ActiveWorkbook get",
      "Workbook(" + kData + ").Sheets get",
      "Sheets(" + kData + ").Item get BSTR:" + c.name,
      sheet + ".Range get BSTR:B2:B8000",
      // Whether the chart shows any reading.
      "Application.Application get",
      "Application.WorksheetFunction get",
      "WorksheetFunction.Count call DISPATCH:Range(" + c.name + "!B2:B8000)",
      // NewSeries, then series 1 bound to the ranges and named.
      "Application.ActiveWorkbook get",
      "Workbook(" + kData + ").Charts get",
      "Charts(" + kData + ").Item get I4:" + i,
      chart + ".SeriesCollection get",
      "SeriesCollection(" + c.name + "图).NewSeries call",
      "Application.ActiveWorkbook get",
      "Workbook(" + kData + ").Charts get",
      "Charts(" + kData + ").Item get I4:" + i,
      chart + ".SeriesCollection get",
      "SeriesCollection(" + c.name + "图).Item get I4:1",
      series + ".XValues put DISPATCH:Range(" + c.name + "!A2:A8000)",
      series + ".Values put DISPATCH:Range(" + c.name + "!B2:B8000)",
      series + ".Name put BSTR:扬压力(m)",
      // Four ChartWizard calls on a freshly fetched active chart, one named argument each.
      "Application.ActiveChart get",
      chart + ".ChartWizard call HasLegend:=BOOL:false",
      "Application.ActiveChart get",
      chart + ".ChartWizard call Title:=BSTR:" + c.title,
      "Application.ActiveChart get",
      chart + ".ChartWizard call ValueTitle:=BSTR:扬压力(m)",
      "Application.ActiveChart get",
      chart + ".ChartWizard call CategoryTitle:=BSTR:日期",
      // The date axis.
      "Application.ActiveChart get",
      chart + ".Axes get I4:1, I4:1",
      category + ".MinimumScale put BSTR:2000-1-1",
      category + ".MaximumScale put BSTR:2008-12-31",
      category + ".BaseUnitIsAuto put BOOL:true",
      category + ".MajorUnit put BSTR:1",
      category + ".MajorUnitScale put I4:2",
      category + ".MinorUnit put BSTR:1",
      category + ".MinorUnitScale put I4:2",
      category + ".Crosses put I4:-4114",
      category + ".CrossesAt put BSTR:2000-1-1",
      category + ".AxisBetweenCategories put BOOL:true",
      category + ".ReversePlotOrder put BOOL:false",
      // The extremes, maximum first.
      "Application.Application get",
      "Application.WorksheetFunction get",
      "WorksheetFunction.Max call DISPATCH:Range(" + c.name + "!B2:B8000)",
      "Application.Application get",
      "Application.WorksheetFunction get",
      "WorksheetFunction.Min call DISPATCH:Range(" + c.name + "!B2:B8000)",
      // The value axis: selected, looked up again, scaled.
      "Application.ActiveChart get",
      chart + ".Axes get I4:2, I4:1",
      value + ".Select call",
      "Application.ActiveChart get",
      chart + ".Axes get I4:2, I4:1",
      value + ".ScaleType get",
      value + ".MinimumScale put BSTR:" + c.axis_minimum,
      value + ".MaximumScale put BSTR:" + c.axis_maximum,
      value + ".MinorUnitIsAuto put BOOL:true",
      value + ".MajorUnit put BSTR:" + c.major_unit,
      value + ".Crosses put I4:-4114",
      value + ".CrossesAt put BSTR:" + c.axis_minimum,
  };
  e.insert(e.end(), block.begin(), block.end());
}

bool SameName(const std::string &a, const std::string &b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::towlower(static_cast<unsigned char>(a[i])) !=
        std::towlower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

} // namespace

ChartRunSettings ExampleSettings() {
  ChartRunSettings settings;
  settings.start_number = "5";
  return settings;
}

std::vector<std::string> ExpectedExampleRun() {
  std::vector<std::string> e = {
      "create",
      "Application.Visible put BOOL:true",
      "Application.DisplayAlerts put BOOL:false",
      "Application.Workbooks get",
      "Workbooks.Open call BSTR:C:\\监测数据\\扬压力.xls",
      // A data workbook with chart sheets of its own is refused before anything is copied.
      "Workbook(" + kData + ").Charts get",
      "Charts(" + kData + ").Count get",
      // The sheet-name list.
      "Workbook(" + kData + ").Worksheets get",
      "Worksheets(" + kData + ").Count get",
      "Workbook(" + kData + ").Worksheets get",
      "Worksheets(" + kData + ").Item get I4:1",
      "Worksheet(" + kData + "!EX1).Name get",
      "Workbook(" + kData + ").Worksheets get",
      "Worksheets(" + kData + ").Item get I4:2",
      "Worksheet(" + kData + "!EX2).Name get",
      "Workbook(" + kData + ").Worksheets get",
      "Worksheets(" + kData + ").Item get I4:3",
      "Worksheet(" + kData + "!EX3).Name get",
      "Application.Workbooks get",
      "Workbooks.Open call BSTR:C:\\模板\\过程线模板.xlt",
      // The clone loop.
      "Workbook(" + kData + ").Worksheets get",
      "Worksheets(" + kData + ").Count get",
  };
  for (const ExampleChart &c : kCharts) {
    const std::string i = std::to_string(c.index);
    const std::vector<std::string> clone = {
        "Workbook(" + kData + ").Sheets get",
        "Sheets(" + kData + ").Item get BSTR:" + c.name,
        "Workbook(" + kTemplate + ").Charts get",
        "Charts(" + kTemplate + ").Item get I4:1",
        "Chart(" + kTemplate + "!过程线).Copy call Before:=DISPATCH:Worksheet(" + kData + "!" +
            c.name + ")",
        "Application.ActiveWorkbook get",
        "Workbook(" + kData + ").Charts get",
        "Charts(" + kData + ").Item get I4:" + i,
        "Chart(" + kData + "!过程线).Name put BSTR:" + c.name + "图",
    };
    e.insert(e.end(), clone.begin(), clone.end());
  }
  // The chart loop.
  e.push_back("Workbook(" + kData + ").Worksheets get");
  e.push_back("Worksheets(" + kData + ").Count get");
  for (const ExampleChart &c : kCharts)
    AppendChart(e, c);
  return e;
}

std::vector<std::string> ExpectedExampleRunPrefix(size_t count) {
  auto e = ExpectedExampleRun();
  e.resize(std::min(count, e.size()));
  return e;
}

std::string ServerType(const std::string &object) { return object.substr(0, object.find('(')); }

void ExpectWellFormedCalls(const std::vector<RecordedCall> &calls, Lookups lookups) {
  // Every lookup so far, by the object's type.
  std::vector<std::pair<std::string, const RecordedCall *>> looked_up;
  for (size_t i = 0; i < calls.size(); ++i) {
    const RecordedCall &call = calls[i];
    if (call.type == "names") {
      EXPECT_EQ(call.lcid, 1033) << "lookup " << i << " " << call.object;
      looked_up.emplace_back(ServerType(call.object), &call);
    }
    if (!call.IsInvoke()) continue;
    SCOPED_TRACE("call " + std::to_string(i) + ": " + Brief(call));
    EXPECT_EQ(call.lcid, 1033);
    EXPECT_NE(call.member, "?");

    // The names this call needed: its member, then its named arguments as passed.
    std::vector<std::string> needed{call.member};
    if (call.flags != DISPATCH_PROPERTYPUT) {
      for (size_t n = 0; n < call.named.size(); ++n) {
        EXPECT_GE(call.named[n], 0);
        ASSERT_LT(n, call.args.size());
        const size_t at = call.args[n].find(":=");
        ASSERT_NE(at, std::string::npos) << call.args[n];
        needed.push_back(call.args[n].substr(0, at));
      }
    } else {
      EXPECT_EQ(call.named, std::vector<long>{DISPID_PROPERTYPUT});
      EXPECT_EQ(call.args.size(), 1u);
    }
    const auto same_names = [&](const RecordedCall &lookup) {
      if (lookup.names.size() != needed.size()) return false;
      for (size_t n = 0; n < needed.size(); ++n) {
        if (!SameName(lookup.names[n], needed[n])) return false;
      }
      return true;
    };
    if (lookups == Lookups::BeforeEachCall) {
      ASSERT_GT(i, 0u);
      const RecordedCall &lookup = calls[i - 1];
      ASSERT_EQ(lookup.type, "names");
      EXPECT_EQ(lookup.object, call.object);
      EXPECT_TRUE(same_names(lookup)) << lookup.names[0];
    } else {
      const std::string type = ServerType(call.object);
      bool found = false;
      for (const auto &[looked_up_type, lookup] : looked_up)
        found = found || (looked_up_type == type && same_names(*lookup));
      EXPECT_TRUE(found) << "no earlier lookup of these names on a " << type;
    }
  }
}

void ExpectSameCalls(const std::vector<std::string> &actual,
                     const std::vector<std::string> &expected) {
  const size_t common = std::min(actual.size(), expected.size());
  for (size_t i = 0; i < common; ++i) {
    if (actual[i] != expected[i]) {
      ADD_FAILURE() << "call " << i + 1 << " differs\n  expected: " << expected[i]
                    << "\n  actual:   " << actual[i];
      return;
    }
  }
  EXPECT_EQ(actual.size(), expected.size())
      << "next expected: " << (common < expected.size() ? expected[common] : "(none)")
      << "\nnext actual: " << (common < actual.size() ? actual[common] : "(none)");
}

void ExcelServerTest::SetUp() {
  server_ = std::make_unique<TestServer>(GetParam());
  server_->DefineWorkbook(kDataPath, kDataSheets);
  server_->DefineWorkbook(kTemplatePath, kTemplateSheets);
}

std::string RunExample(const ApplicationFactory &factory) {
  FixedChartRunFields fields(ExampleSettings());
  return RunBatch(SourcePaths{kTemplatePath, kDataPath}, fields, factory);
}

std::string ServerModeParamName(const ::testing::TestParamInfo<ServerMode> &info) {
  return ServerModeName(info.param);
}

} // namespace trevallo::testing
