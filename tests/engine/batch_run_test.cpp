#include "engine/batch_run.h"

#include <algorithm>
#include <atomic>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/axis_scale.h"

#include "recording_automation.h"

namespace trevallo {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::FakeExcel;
using testing::FakeSheet;
using testing::FakeWorkbook;

std::shared_ptr<FakeSheet> MakeSheet(const std::string &name, bool chart = false) {
  auto s = std::make_shared<FakeSheet>();
  s->name = name;
  s->is_chart = chart;
  return s;
}

FakeWorkbook MakeWorkbook(const std::string &label,
                          std::vector<std::shared_ptr<FakeSheet>> sheets) {
  FakeWorkbook wb;
  wb.label = label;
  wb.sheets = std::move(sheets);
  return wb;
}

// Fields that record when the run reads them.
class RecordingFields : public ChartRunFields {
public:
  explicit RecordingFields(ChartRunSettings s, std::vector<std::string> *log)
      : fixed_(std::move(s)), log_(log) {}
  std::string Read(ChartRunField field) override {
    static const char *names[] = {"TitlePattern", "StartNumber", "StartDate",  "EndDate",
                                  "IntervalUnit", "Interval",    "YAxisTitle", "XAxisTitle"};
    log_->push_back(std::string("read ") + names[static_cast<int>(field)]);
    return fixed_.Read(field);
  }

private:
  FixedChartRunFields fixed_;
  std::vector<std::string> *log_;
};

class BatchRunTest : public ::testing::Test {
protected:
  void SetUp() override {
    excel.files["C:\\data\\data.xls"] =
        MakeWorkbook("data", {MakeSheet("EX1"), MakeSheet("EX2"), MakeSheet("EX3")});
    excel.files["C:\\data\\template.xlt"] =
        MakeWorkbook("template", {MakeSheet("Chart1", true), MakeSheet("Chart2", true)});
    excel.extremes["EX1"] = {136.5, 121};
    excel.extremes["EX2"] = {10, 0};
    excel.extremes["EX3"] = {0.5, 0.5}; // flat: the scale is left to the application
    settings.start_number = "5";
    settings.interval_unit = "月";
  }

  std::string Run() {
    RecordingFields fields(settings, &excel.log);
    return RunBatch(paths, fields, excel.Factory(),
                    [this](int chart, int total) { progress.emplace_back(chart, total); });
  }

  FakeExcel excel;
  ChartRunSettings settings;
  SourcePaths paths{"C:\\data\\template.xlt", "C:\\data\\data.xls"};
  std::vector<std::pair<int, int>> progress;
};

// Everything before the chart loop for the three worksheets.
std::vector<std::string> ExpectedPreamble() {
  return {
      "CreateObject(Excel.Application)",
      "Application.Visible = bool:true",
      "Application.DisplayAlerts = bool:false",
      "Application.Workbooks.Open(C:\\data\\data.xls)",
      "data.Charts.Count -> 0",
      "data.Worksheets.Count -> 3",
      "data.Worksheets(1).Name -> EX1",
      "data.Worksheets(2).Name -> EX2",
      "data.Worksheets(3).Name -> EX3",
      "Application.Workbooks.Open(C:\\data\\template.xlt)",
      "data.Worksheets.Count -> 3",
      "data.Sheets(EX1)",
      "template.Charts(1)",
      "template.Charts(1).Copy(Before:=data.Sheets(EX1))",
      "ActiveWorkbook.Charts(1)",
      "ActiveWorkbook.Charts(1).Name = EX1图",
      "data.Sheets(EX2)",
      "template.Charts(1)",
      "template.Charts(1).Copy(Before:=data.Sheets(EX2))",
      "ActiveWorkbook.Charts(2)",
      "ActiveWorkbook.Charts(2).Name = EX2图",
      "data.Sheets(EX3)",
      "template.Charts(1)",
      "template.Charts(1).Copy(Before:=data.Sheets(EX3))",
      "ActiveWorkbook.Charts(3)",
      "ActiveWorkbook.Charts(3).Name = EX3图",
      "read TitlePattern",
      "read StartNumber",
      "read StartDate",
      "read EndDate",
      "read IntervalUnit",
      "read Interval",
      "data.Worksheets.Count -> 3",
  };
}

// One chart pass up to the value axis' own properties.
std::vector<std::string> ExpectedPassStart(int i, const std::string &name, const std::string &title,
                                           const std::string &max, const std::string &min) {
  const std::string c = "ActiveWorkbook.Charts(" + std::to_string(i) + ")";
  const std::string s = "ActiveWorkbook.Sheets(" + name + ")";
  const std::string cat = "ActiveChart.Axes(1, 1, 1033)";
  const std::string val = "ActiveChart.Axes(2, 1, 1033)";
  return {
      c,
      c + ".Activate",
      s,
      s + ".Range(a:b)",
      c,
      c + ".SetSourceData(Source:=" + s + ".Range(a:b), PlotBy:=i4:2)",
      s,
      s + ".UsedRange.LastRow -> 100",
      s,
      s + ".Range(A2:A8000)",
      s,
      s + ".Range(B2:B8000)",
      "Application.WorksheetFunction.Count(" + s + ".Range(B2:B8000)) -> 99",
      c,
      c + ".SeriesCollection",
      c + ".SeriesCollection.NewSeries",
      c,
      c + ".SeriesCollection",
      c + ".SeriesCollection(1)",
      c + ".SeriesCollection(1).XValues = " + s + ".Range(A2:A8000)",
      c + ".SeriesCollection(1).Values = " + s + ".Range(B2:B8000)",
      "read YAxisTitle",
      c + ".SeriesCollection(1).Name = text:扬压力(m)",
      "ActiveChart.ChartWizard(HasLegend:=bool:false)",
      "ActiveChart.ChartWizard(Title:=text:" + title + ")",
      "read YAxisTitle",
      "ActiveChart.ChartWizard(ValueTitle:=text:扬压力(m))",
      "read XAxisTitle",
      "ActiveChart.ChartWizard(CategoryTitle:=text:日期)",
      cat,
      cat + ".MinimumScale = text:2000-1-1",
      cat + ".MaximumScale = text:2008-12-31",
      cat + ".BaseUnitIsAuto = bool:true",
      cat + ".MajorUnit = text:1",
      cat + ".MajorUnitScale = i4:1",
      cat + ".MinorUnit = text:1",
      cat + ".MinorUnitScale = i4:1",
      cat + ".Crosses = i4:-4114",
      cat + ".CrossesAt = text:2000-1-1",
      cat + ".AxisBetweenCategories = bool:true",
      cat + ".ReversePlotOrder = bool:false",
      "Application.WorksheetFunction.Max(" + s + ".Range(B2:B8000)) -> " + max,
      "Application.WorksheetFunction.Min(" + s + ".Range(B2:B8000)) -> " + min,
      val,
      val + ".Select",
      val,
      val + ".ScaleType -> -4132",
  };
}

std::vector<std::string> ExpectedValueAxis(const std::string &amax, const std::string &amin,
                                           const std::string &unit) {
  const std::string val = "ActiveChart.Axes(2, 1, 1033)";
  return {
      val + ".MinimumScale = text:" + amin, val + ".MaximumScale = text:" + amax,
      val + ".MinorUnitIsAuto = bool:true", val + ".MajorUnit = text:" + unit,
      val + ".Crosses = i4:-4114",          val + ".CrossesAt = text:" + amin,
  };
}

std::vector<std::string> ExpectedAutomaticValueAxis() {
  const std::string val = "ActiveChart.Axes(2, 1, 1033)";
  return {
      val + ".MinimumScaleIsAuto = bool:true",
      val + ".MaximumScaleIsAuto = bool:true",
      val + ".MinorUnitIsAuto = bool:true",
      val + ".MajorUnitIsAuto = bool:true",
      val + ".Crosses = i4:4",
  };
}

std::string Title(int n, const std::string &name) {
  return "图6-" + std::to_string(n) + "   混凝土坝护坦" + name + "测点扬压力人工测值变化过程线";
}

template <class... Parts> std::vector<std::string> Concat(const Parts &...parts) {
  std::vector<std::string> all;
  (all.insert(all.end(), parts.begin(), parts.end()), ...);
  return all;
}

TEST_F(BatchRunTest, ThreeWorksheetsGiveTheWholeSequence) {
  EXPECT_EQ(Run(), kClosingLine);
  auto expected = Concat(
      ExpectedPreamble(), ExpectedPassStart(1, "EX1", Title(5, "EX1"), "136.5", "121"),
      ExpectedValueAxis("136.51", "121", "5.17"),
      ExpectedPassStart(2, "EX2", Title(6, "EX2"), "10", "0"), ExpectedValueAxis("10", "0", "2.5"),
      ExpectedPassStart(3, "EX3", Title(7, "EX3"), "0.5", "0.5"), ExpectedAutomaticValueAxis());
  EXPECT_THAT(excel.log, ElementsAreArray(expected));
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));

  auto data = excel.Opened("data");
  ASSERT_TRUE(data);
  EXPECT_THAT(data->Order(), ElementsAre("EX1图", "EX1", "EX2图", "EX2", "EX3图", "EX3"));
  const auto &ex2 = *data->sheets[2];
  EXPECT_EQ(ex2.source, "EX2!a:b");
  EXPECT_EQ(ex2.settings.at("Series1.XValues"), "EX2!A2:A8000");
  EXPECT_EQ(ex2.settings.at("Series1.Values"), "EX2!B2:B8000");
  EXPECT_EQ(ex2.settings.at("Title"), "text:" + Title(6, "EX2"));
  EXPECT_EQ(data->sheets[4]->settings.at("Selected"), "Axis2");
  // The template is opened, never changed.
  EXPECT_THAT(excel.Opened("template")->Order(), ElementsAre("Chart1", "Chart2"));
}

TEST_F(BatchRunTest, StartNumbersNumberTheCharts) {
  const std::pair<const char *, std::vector<int>> cases[] = {
      {"-2", {-2, -1, 0}}, {"7.5", {8, 9, 10}}, {"6.5", {6, 7, 8}}, {" 1e1 ", {10, 11, 12}}};
  for (const auto &[text, numbers] : cases) {
    settings.start_number = text;
    excel.log.clear();
    Run();
    auto data = excel.Opened("data");
    for (int k = 0; k < 3; ++k) {
      std::string name = "EX" + std::to_string(k + 1);
      EXPECT_EQ(data->sheets[2 * k]->settings.at("Title"), "text:" + Title(numbers[k], name))
          << "start number " << text;
    }
  }
}

TEST_F(BatchRunTest, BadStartNumberEndsTheRunAfterTheCloneLoop) {
  for (const char *text : {"abc", "", "40000"}) {
    settings.start_number = text;
    excel.log.clear();
    try {
      Run();
      ADD_FAILURE() << "run went on with start number " << text;
    } catch (const BatchRunError &e) {
      EXPECT_EQ(e.run_step(), RunStep::ReadSettings);
      EXPECT_NE(std::string(e.what()).find("开始序号"), std::string::npos) << e.what();
    }
    // Every copy made and named, none bound; the fields after the start number are not read.
    EXPECT_THAT(excel.Opened("data")->Order(),
                ElementsAre("EX1图", "EX1", "EX2图", "EX2", "EX3图", "EX3"));
    for (const auto &sheet : excel.Opened("data")->Charts())
      EXPECT_TRUE(sheet->source.empty());
    ASSERT_GE(excel.log.size(), 2u);
    EXPECT_EQ(excel.log[excel.log.size() - 2], "read TitlePattern");
    EXPECT_EQ(excel.log.back(), "read StartNumber");
  }
}

TEST_F(BatchRunTest, UnknownUnitGivesEmptyUnitScales) {
  settings.interval_unit = "年 ";
  Run();
  for (const auto &chart : excel.Opened("data")->Charts()) {
    EXPECT_EQ(chart->settings.at("Axis1.MajorUnitScale"), "empty");
    EXPECT_EQ(chart->settings.at("Axis1.MinorUnitScale"), "empty");
  }
}

TEST_F(BatchRunTest, EmptyDataPathIsANoticeAndStartsNothing) {
  paths.data_workbook_path.clear();
  try {
    Run();
    FAIL() << "no notice";
  } catch (const BatchNotice &notice) {
    EXPECT_STREQ(notice.what(), "请先打开数据文件！");
  }
  EXPECT_EQ(excel.applications_started, 0);
  EXPECT_TRUE(excel.log.empty());
}

TEST_F(BatchRunTest, DataWorkbookWithChartSheetsIsRefusedBeforeAnyCopy) {
  excel.files["C:\\data\\data.xls"] =
      MakeWorkbook("data", {MakeSheet("Old", true), MakeSheet("EX1")});
  try {
    Run();
    FAIL() << "no notice";
  } catch (const BatchNotice &notice) {
    EXPECT_STREQ(notice.what(), "数据文件中已含有图表工作表，请选择只含数据工作表的文件。");
  }
  EXPECT_EQ(excel.log.back(), "data.Charts.Count -> 1");
  EXPECT_THAT(excel.Opened("data")->Order(), ElementsAre("Old", "EX1"));
}

TEST_F(BatchRunTest, WorkbookWithoutWorksheetsStillReadsTheSettings) {
  excel.files["C:\\data\\data.xls"] = MakeWorkbook("data", {});
  EXPECT_EQ(Run(), kClosingLine);
  EXPECT_THAT(excel.log,
              ElementsAre("CreateObject(Excel.Application)", "Application.Visible = bool:true",
                          "Application.DisplayAlerts = bool:false",
                          "Application.Workbooks.Open(C:\\data\\data.xls)",
                          "data.Charts.Count -> 0", "data.Worksheets.Count -> 0",
                          "Application.Workbooks.Open(C:\\data\\template.xlt)",
                          "data.Worksheets.Count -> 0", "read TitlePattern", "read StartNumber",
                          "read StartDate", "read EndDate", "read IntervalUnit", "read Interval",
                          "data.Worksheets.Count -> 0"));
  settings.start_number = "abc";
  EXPECT_THROW(Run(), BatchRunError);
}

TEST_F(BatchRunTest, FailureInTheChartLoopLeavesEarlierChartsFinished) {
  excel.fail_at = "ActiveWorkbook.Charts(2).SetSourceData";
  try {
    Run();
    FAIL() << "run reported success";
  } catch (const BatchRunError &e) {
    EXPECT_EQ(e.run_step(), RunStep::BindData);
    EXPECT_EQ(e.worksheet(), "EX2");
    EXPECT_NE(e.detail().find("模拟的应用程序错误"), std::string::npos);
    ASSERT_TRUE(e.original());
    try {
      std::rethrow_exception(e.original());
    } catch (const AutomationError &original) {
      EXPECT_EQ(original.message(), "模拟的应用程序错误");
    }
    EXPECT_NE(std::string(e.what()).find("EX2"), std::string::npos);
  }
  auto data = excel.Opened("data");
  const auto &first = *data->sheets[0];
  EXPECT_EQ(first.settings.at("Axis2.CrossesAt"), "text:121"); // finished
  EXPECT_TRUE(data->sheets[2]->source.empty());
  EXPECT_TRUE(data->sheets[4]->settings.empty()); // untouched copy
  EXPECT_EQ(data->sheets[4]->name, "EX3图");
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 3}}));
}

// A refused chart name carries advice only where the worksheet's name leaves "图" no room:
// 31 characters, counted as UTF-16 units as the application counts them.
TEST_F(BatchRunTest, ARefusedChartNameOfALongWorksheetSaysToShortenIt) {
  const std::string thirty(30, 'A'), thirty_one(31, 'A');
  const std::string wide = std::string(14, 'A') +
                           "\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600"
                           "\U0001F600\U0001F600\U0001F600"; // 14 + 8 pairs = 30 units, 22 letters
  const std::pair<std::string, bool> cases[] = {
      {thirty, false}, {thirty_one, true}, {wide, false}, {wide + "B", true}};
  for (const auto &[name, advised] : cases) {
    SCOPED_TRACE(name);
    excel.files["C:\\data\\data.xls"] = MakeWorkbook("data", {MakeSheet(name)});
    excel.fail_at = "ActiveWorkbook.Charts(1).Name";
    try {
      Run();
      ADD_FAILURE() << "no failure";
    } catch (const BatchRunError &e) {
      EXPECT_EQ(e.run_step(), RunStep::RenameChart);
      EXPECT_NE(e.detail().find("模拟的应用程序错误"), std::string::npos) << e.detail();
      const bool has_advice = e.detail().find("不能超过 30 个字符") != std::string::npos;
      EXPECT_EQ(has_advice, advised) << e.detail();
      if (advised) {
        EXPECT_NE(e.detail().find("“" + name + "”"), std::string::npos) << e.detail();
      }
    }
  }
}

TEST_F(BatchRunTest, EveryStepNamesItselfOnFailure) {
  const std::pair<const char *, RunStep> cases[] = {
      {"CreateObject", RunStep::StartApplication},
      {"Application.Workbooks.Open(C:\\data\\data.xls)", RunStep::OpenDataWorkbook},
      {"data.Worksheets(2).Name", RunStep::ListWorksheets},
      {"Application.Workbooks.Open(C:\\data\\template.xlt)", RunStep::OpenTemplate},
      {"template.Charts(1).Copy(Before:=data.Sheets(EX3))", RunStep::CopyChart},
      {"ActiveWorkbook.Charts(1).Name", RunStep::RenameChart},
      {"ActiveChart.ChartWizard(Title", RunStep::SetTitles},
      {"ActiveChart.Axes(1, 1, 1033).MajorUnit", RunStep::CategoryAxis},
      {"Application.WorksheetFunction.Min", RunStep::ValueAxis},
  };
  for (const auto &[at, step] : cases) {
    excel.fail_at = at;
    try {
      Run();
      ADD_FAILURE() << "no failure at " << at;
    } catch (const BatchRunError &e) {
      EXPECT_EQ(e.run_step(), step) << at;
      EXPECT_NE(std::string(e.what()).find(RunStepDescription(step)), std::string::npos);
    }
  }
}

// The run lists the worksheets once, at its start: one the user adds in the application while it
// works has no name in that list. The loop that meets it stops with the clear message instead
// of reading past the list, and nothing is done for the new worksheet.
TEST_F(BatchRunTest, AWorksheetAddedDuringTheRunStopsItClearly) {
  const std::pair<const char *, RunStep> cases[] = {
      // Before the copies are counted: the copy loop meets it.
      {"Application.Workbooks.Open(C:\\data\\template.xlt)", RunStep::CopyChart},
      // After the copies, before the charts are bound: the binding loop meets it.
      {"ActiveWorkbook.Charts(3).Name", RunStep::BindData},
  };
  for (const auto &[at, step] : cases) {
    SCOPED_TRACE(at);
    excel.add_worksheet_at = at;
    try {
      Run();
      ADD_FAILURE() << "the run went on";
    } catch (const BatchRunError &e) {
      EXPECT_EQ(e.run_step(), step);
      EXPECT_EQ(e.worksheet(), "");
      EXPECT_EQ(e.detail(), "数据文件的工作表数目在绘图过程中发生了变化");
    }
    EXPECT_TRUE(excel.add_worksheet_at.empty()) << "no worksheet was added";
    for (const std::string &line : excel.log)
      EXPECT_EQ(line.find("新增"), std::string::npos) << line;
    EXPECT_EQ(excel.Opened("data")->Charts().size(), 3u) << "a copy for each listed worksheet";
  }
}

TEST_F(BatchRunTest, EachRunWorksInItsOwnApplication) {
  Run();
  auto first = excel.Opened("data");
  Run();
  auto second = excel.Opened("data");
  ASSERT_NE(first, second);
  EXPECT_EQ(excel.applications_started, 2);
  // Had the second run's context addressed the first application, the first workbook would hold
  // six more sheets and the second none.
  EXPECT_THAT(first->Order(), ElementsAre("EX1图", "EX1", "EX2图", "EX2", "EX3图", "EX3"));
  EXPECT_THAT(second->Order(), ElementsAre("EX1图", "EX1", "EX2图", "EX2", "EX3图", "EX3"));
  EXPECT_EQ(second->sheets[4]->settings.at("Axis2.Crosses"), "i4:4"); // finished
}

} // namespace
} // namespace trevallo

namespace trevallo {
namespace {

TEST_F(BatchRunTest, ValueAxisIsLeftAutomaticOnlyWhenTheScaleCannotHold) {
  struct Case {
    double max, min;
    bool automatic;
  };
  const Case cases[] = {{0.042, 0, true}, {0.055, 0, true},  {0.02, 0, true},    {0, 0, true},
                        {0.07, 0, false}, {0.021, 0, false}, {983.025, 0, false}};
  for (const auto &c : cases) {
    excel.extremes["EX1"] = {c.max, c.min};
    Run();
    const auto &settings = excel.Opened("data")->sheets[0]->settings;
    EXPECT_EQ(settings.count("Axis2.MaximumScaleIsAuto") == 1, c.automatic) << c.max;
    EXPECT_EQ(settings.count("Axis2.MaximumScale") == 1, !c.automatic) << c.max;
    EXPECT_EQ(settings.at("Axis2.Crosses"), c.automatic ? "i4:4" : "i4:-4114") << c.max;
  }
}

// The template's direction, scale type and display units are its own: the run sets no
// ReversePlotOrder, ScaleType or DisplayUnit on the value axis.
TEST_F(BatchRunTest, ValueAxisKeepsTheTemplatesDirectionTypeAndUnits) {
  Run();
  for (const auto &sheet : excel.Opened("data")->Charts()) {
    for (const char *kept : {"Axis2.ReversePlotOrder", "Axis2.ScaleType", "Axis2.DisplayUnit"})
      EXPECT_EQ(sheet->settings.count(kept), 0u) << sheet->name << " " << kept;
  }
}

// A logarithmic value axis gets the powers of its base around the data, its units left to the
// application; data holding 0 or below leave its whole scale to the application.
TEST_F(BatchRunTest, LogarithmicValueAxisGetsPowersOfItsBase) {
  struct Case {
    double base, max, min;
    const char *minimum, *maximum; // nullptr: the application's scale
  };
  const Case cases[] = {
      {10, 136.5, 121, "100", "1000"},   {10, 1000, 1, "1", "1000"}, {10, 100, 100, "100", "1000"},
      {10, 5000, 0.02, "0.01", "10000"}, {2, 9, 3, "2", "16"},       {10, 12, 0, nullptr, nullptr},
      {10, -2, -4.25, nullptr, nullptr}};
  const std::string val = "ActiveChart.Axes(2, 1, 1033)";
  for (const Case &c : cases) {
    SCOPED_TRACE(FormatGeneralNumber(c.max) + " " + FormatGeneralNumber(c.min));
    excel.log_base = c.base;
    excel.extremes["EX1"] = {c.max, c.min};
    excel.log.clear();
    Run();
    const auto &settings = excel.Opened("data")->sheets[0]->settings;
    EXPECT_EQ(settings.count("Axis2.MajorUnit"), 0u);
    EXPECT_EQ(settings.at("Axis2.MajorUnitIsAuto"), "bool:true");
    if (c.minimum) {
      EXPECT_EQ(settings.at("Axis2.MinimumScale"), std::string("text:") + c.minimum);
      EXPECT_EQ(settings.at("Axis2.MaximumScale"), std::string("text:") + c.maximum);
      EXPECT_EQ(settings.at("Axis2.CrossesAt"), std::string("text:") + c.minimum);
    } else {
      EXPECT_EQ(settings.count("Axis2.MinimumScale"), 0u);
      EXPECT_EQ(settings.at("Axis2.MinimumScaleIsAuto"), "bool:true");
      EXPECT_EQ(settings.at("Axis2.Crosses"), "i4:4");
    }
    const auto base_read = std::find(excel.log.begin(), excel.log.end(),
                                     val + ".LogBase -> " + FormatGeneralNumber(c.base));
    EXPECT_NE(base_read, excel.log.end());
  }
}

// A stop asked while the first chart is made ends the run before the next worksheet: no later
// chart is bound, and no data workbook is handed back to be saved.
TEST_F(BatchRunTest, AStopEndsTheRunBeforeTheNextWorksheet) {
  RecordingFields fields(settings, &excel.log);
  std::atomic<bool> stop{false};
  RunHooks hooks;
  hooks.progress = [&](int chart, int) {
    if (chart == 1) stop = true;
  };
  hooks.stop = &stop;
  std::unique_ptr<Workbook> data;
  EXPECT_THROW(RunBatchWith(paths, fields, excel.Factory(), hooks, &data), RunStopped);
  EXPECT_EQ(data, nullptr);
  auto bound = [&](int chart) {
    const std::string activate = "ActiveWorkbook.Charts(" + std::to_string(chart) + ").Activate";
    return std::count(excel.log.begin(), excel.log.end(), activate);
  };
  EXPECT_EQ(bound(1), 1);
  EXPECT_EQ(bound(2), 0) << "stopped before the second worksheet";
}

// A stop asked before the run reaches a worksheet copies no chart at all; the reading hook is
// told before the data workbook is opened.
TEST_F(BatchRunTest, AStopBeforeTheFirstWorksheetCopiesNothing) {
  RecordingFields fields(settings, &excel.log);
  std::atomic<bool> stop{false};
  RunHooks hooks;
  hooks.reading = [&] {
    excel.log.push_back("reading");
    stop = true;
  };
  hooks.stop = &stop;
  EXPECT_THROW(RunBatchWith(paths, fields, excel.Factory(), hooks), RunStopped);
  ASSERT_GE(excel.log.size(), 4u);
  EXPECT_EQ(excel.log[3], "reading");
  EXPECT_EQ(excel.log[4], "Application.Workbooks.Open(C:\\data\\data.xls)");
  for (const std::string &line : excel.log) {
    EXPECT_EQ(line.find("Copy("), std::string::npos) << line;
  }
}

} // namespace
} // namespace trevallo
