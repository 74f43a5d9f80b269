// The embedded engine through the spreadsheet interface: copying and naming chart sheets, the
// active context of each application, the worksheet functions, axes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "tests/workbook/support/workbook_test_support.h"
#include "workbook/embedded/chart_state.h"
#include "workbook/embedded/embedded_application.h"
#include "workbook/model/errors.h"
#include "workbook/open/open_workbook.h"

namespace trevallo::workbook {
namespace {

using core_testing::Fixture;

std::vector<std::string> Order(const ResultWorkbook &workbook) {
  std::vector<std::string> names;
  for (const auto &sheet : workbook.Sheets()) {
    names.push_back(sheet.name + (sheet.kind == SheetKind::Chart ? "(chart)" : ""));
  }
  return names;
}

class EmbeddedApplicationTest : public ::testing::Test {
protected:
  EmbeddedApplication app;
  std::unique_ptr<trevallo::Workbook> data = app.OpenWorkbook(Fixture("xlsx/data3.xlsx"));
  std::unique_ptr<trevallo::Workbook> templ = app.OpenWorkbook(Fixture("xlsx/template.xltx"));
  std::unique_ptr<ApplicationContext> context = app.Context();
};

TEST_F(EmbeddedApplicationTest, CopyGoesBeforeTheSheetAndMakesTargetActive) {
  EXPECT_EQ(context->ActiveWorkbook()->WorksheetName(1), "Data") << "the last opened is active";
  templ->ChartAt(1)->CopyBefore(*data->SheetByName("EX2"));
  EXPECT_EQ(Order(*app.ActiveWorkbook()),
            (std::vector<std::string>{"EX1", "模版图(chart)", "EX2", "EX3"}));
  EXPECT_EQ(context->ActiveWorkbook()->WorksheetName(1), "EX1");
  EXPECT_EQ(context->ActiveWorkbook()->ChartCount(), 1);
  EXPECT_EQ(data->WorksheetCount(), 3) << "chart sheets are not worksheets";
  // The active chart is the copy: setting its title shows on the data workbook's chart.
  context->ActiveChart()->ChartWizard(ChartWizardArgument::Title, Value("新标题"));
  EXPECT_EQ(app.ActiveWorkbook()->Chart("模版图").title, "新标题");
  EXPECT_EQ(templ->ChartCount(), 2) << "the template keeps its chart sheets";

  // A second copy of the same chart gets Excel's " (2)".
  templ->ChartAt(1)->CopyBefore(*data->SheetByName("ex3"));
  EXPECT_EQ(Order(*app.ActiveWorkbook()),
            (std::vector<std::string>{"EX1", "模版图(chart)", "EX2", "模版图 (2)(chart)", "EX3"}));
  EXPECT_EQ(app.ActiveWorkbook()->Chart("模版图").title, "新标题") << "copies are independent";
  EXPECT_EQ(app.ActiveWorkbook()->Chart("模版图 (2)").title, "模版标题");
}

TEST_F(EmbeddedApplicationTest, RenamingFollowsExcelsRules) {
  templ->ChartAt(1)->CopyBefore(*data->SheetByName("EX1"));
  auto chart = context->ActiveWorkbook()->ChartAt(1);
  chart->SetName("EX1图");
  EXPECT_EQ(Order(*app.ActiveWorkbook())[0], "EX1图(chart)");
  chart->SetName("ex1图"); // its own name in another case
  const std::string refused[] = {"ex2", "EX3", "", "a/b", "'x", std::string(32, 'n')};
  for (const std::string &name : refused) {
    SCOPED_TRACE(name);
    try {
      chart->SetName(name);
      ADD_FAILURE() << "accepted";
    } catch (const AutomationError &e) {
      EXPECT_EQ(e.operation(), "Chart.Name");
      EXPECT_FALSE(e.message().empty());
    }
  }
  EXPECT_EQ(Order(*app.ActiveWorkbook())[0], "ex1图(chart)") << "a refused name changes nothing";
}

TEST_F(EmbeddedApplicationTest, LookupsOutsideTheWorkbookFail) {
  EXPECT_THROW(data->WorksheetName(4), AutomationError);
  EXPECT_THROW(data->WorksheetName(0), AutomationError);
  EXPECT_THROW(data->ChartAt(1), AutomationError);
  EXPECT_THROW(data->SheetByName("EX4"), AutomationError);
  EXPECT_THROW(data->SheetByName("EX1")->GetRange("A0:B2"), AutomationError);
  EXPECT_THROW(templ->SheetByName("模版图")->GetRange("A1"), AutomationError);
  try {
    data->ChartAt(1);
  } catch (const AutomationError &e) {
    EXPECT_NE(e.message().find("data3.xlsx"), std::string::npos) << "names the workbook";
  }
}

TEST_F(EmbeddedApplicationTest, AxesOfAChartWithoutThemFail) {
  auto line = templ->ChartAt(1);
  EXPECT_NO_THROW(line->Axes(xlCategory, xlPrimary, kLocaleEnglishUS)->Select());
  EXPECT_NO_THROW(line->Axes(xlValue, xlPrimary, kLocaleEnglishUS));
  auto pie = templ->ChartAt(2);
  EXPECT_THROW(pie->Axes(xlCategory, xlPrimary, kLocaleEnglishUS), AutomationError);
  EXPECT_THROW(pie->Axes(xlValue, xlPrimary, kLocaleEnglishUS), AutomationError);
}

TEST_F(EmbeddedApplicationTest, SeriesOperationsGoToTheChart) {
  templ->ChartAt(1)->CopyBefore(*data->SheetByName("EX2"));
  auto chart = context->ActiveWorkbook()->ChartAt(1);
  auto sheet = context->ActiveWorkbook()->SheetByName("EX2");
  chart->SetSourceData(*sheet->GetRange("a:b"), xlColumns);
  auto series = chart->GetSeriesCollection();
  ASSERT_NO_THROW(series->Item(1));
  EXPECT_THROW(series->Item(99), AutomationError);
  auto first = series->Item(1);
  first->SetXValues(*sheet->GetRange("A2:A8000"));
  first->SetValues(*sheet->GetRange("B2:B8000"));
  first->SetName(Value("测值"));
  const ChartState state = app.ActiveWorkbook()->Chart("模版图");
  ASSERT_FALSE(state.series.empty());
  EXPECT_EQ(state.series[0].categories, "'EX2'!$A$2:$A$8000");
  EXPECT_EQ(state.series[0].values, "'EX2'!$B$2:$B$8000");
  EXPECT_EQ(state.series[0].name, "测值");
  // Ranges of another application are not ours.
  EmbeddedApplication other;
  auto foreign = other.OpenWorkbook(Fixture("xlsx/data3.xlsx"));
  EXPECT_THROW(chart->SetSourceData(*foreign->SheetByName("EX1")->GetRange("a:b"), xlColumns),
               AutomationError);
  EXPECT_THROW(first->SetValues(*foreign->SheetByName("EX1")->GetRange("B2:B9")), AutomationError);
}

TEST_F(EmbeddedApplicationTest, WholeColumnSourceIsClippedToTheUsedRows) {
  templ->ChartAt(1)->CopyBefore(*data->SheetByName("EX2"));
  auto chart = context->ActiveWorkbook()->ChartAt(1);
  chart->SetSourceData(*context->ActiveWorkbook()->SheetByName("EX2")->GetRange("a:b"), xlColumns);
  const ChartState state = app.ActiveWorkbook()->Chart("模版图");
  ASSERT_EQ(state.series.size(), 1u) << "dates in A give categories, B the one series";
  EXPECT_EQ(state.series[0].categories, "'EX2'!$A$2:$A$7") << "header and six readings";
  EXPECT_EQ(state.series[0].values, "'EX2'!$B$2:$B$7");
  EXPECT_EQ(state.series[0].name_reference, "'EX2'!$B$1");
  EXPECT_THROW(chart->SetSourceData(*context->ActiveWorkbook()->SheetByName("EX2")->GetRange("a:c"),
                                    xlColumns),
               AutomationError);
}

// Its charts are drawn by the caller: asked to draw one itself, it says so and writes nothing.
TEST_F(EmbeddedApplicationTest, NamesItsChartsButDrawsNoneOfThem) {
  templ->ChartAt(1)->CopyBefore(*data->SheetByName("EX2"));
  auto chart = data->ChartAt(1);
  EXPECT_EQ(chart->Name(), "模版图");
  const std::string picture = testing::TempDir() + "trevallo-embedded-picture.png";
  std::remove(picture.c_str());
  try {
    chart->ExportPicture(picture, PictureFormat::Png);
    ADD_FAILURE() << "the embedded engine drew a picture";
  } catch (const AutomationError &e) {
    EXPECT_EQ(e.operation(), "Chart.Export");
    EXPECT_EQ(e.message(), "内置引擎不绘制图片");
  }
  EXPECT_THROW(data->ExportChartSheetsAsPdf(testing::TempDir() + "trevallo-embedded.pdf"),
               AutomationError);
  EXPECT_EQ(std::fopen(picture.c_str(), "rb"), nullptr);
}

TEST(EmbeddedApplication, EachContextSpeaksToItsOwnApplication) {
  EmbeddedApplication first, second;
  auto first_context = first.Context();
  first.OpenWorkbook(Fixture("xlsx/data3.xlsx"));
  second.OpenWorkbook(Fixture("xlsx/template.xltx"));
  auto second_context = second.Context();
  EXPECT_EQ(first_context->ActiveWorkbook()->WorksheetName(1), "EX1");
  EXPECT_EQ(second_context->ActiveWorkbook()->WorksheetName(1), "Data");
  EXPECT_THROW(first_context->ActiveChart(), AutomationError) << "no chart is active in it";
  EXPECT_NO_THROW(second_context->ActiveChart());
  first.SetVisible(true);
  first.SetDisplayAlerts(false);
  EXPECT_TRUE(first.visible());
  EXPECT_FALSE(first.display_alerts());
}

TEST(EmbeddedApplication, ContextBeforeAnyWorkbookFails) {
  EmbeddedApplication app;
  EXPECT_THROW(app.Context()->ActiveWorkbook(), AutomationError);
  EXPECT_FALSE(app.ActiveWorkbook().has_value());
}

// As in Excel, a workbook whose structure is protected takes no copy, and says why.
TEST(EmbeddedApplication, AWorkbookWithAProtectedStructureTakesNoChartSheet) {
  EmbeddedApplication app;
  auto data = app.OpenWorkbook(Fixture("cli/openpyxl_protected.xlsx"));
  auto templ = app.OpenWorkbook(Fixture("xlsx/template.xltx"));
  try {
    templ->ChartAt(1)->CopyBefore(*data->SheetByName("EX1"));
    ADD_FAILURE() << "copied";
  } catch (const AutomationError &e) {
    EXPECT_EQ(e.operation(), "Chart.Copy");
    EXPECT_NE(e.message().find("openpyxl_protected.xlsx 的结构受保护"), std::string::npos)
        << e.message();
  }
  EXPECT_EQ(data->ChartCount(), 0);
  // The same workbook unprotected takes it.
  auto open = app.OpenWorkbook(Fixture("xlsx/data3.xlsx"));
  templ->ChartAt(1)->CopyBefore(*open->SheetByName("EX1"));
  EXPECT_EQ(open->ChartCount(), 1);
}

struct ExtremesCase {
  const char *address;
  double maximum; // expected
  double minimum;
};

TEST(WorksheetFunction, MaxAndMinSeeOnlyNumbers) {
  EmbeddedApplication app;
  auto workbook = app.OpenWorkbook(Fixture("xlsx/cells.xlsx"));
  auto sheet = workbook->SheetByName("Cells");
  auto function = app.Context()->GetWorksheetFunction();
  const ExtremesCase cases[] = {
      {"A1:E1", 5.17, 5.17}, // text and logical values skipped
      {"A1", 0, 0},          // text only: no number
      {"E3", 0, 0},          // empty
      {"C1:D1", 0, 0},       // logical values only
      {"A1:B3", 39813.5, 2}, // dates are numbers; cached results count
      {"A3:D3", 39813.5, 1234.5},
      {"a:a", 36526, 2}, // whole column: the used cells only
      {"XFD:XFD", -1.5, -1.5},
      {"F1:H9", 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.address);
    auto range = sheet->GetRange(c.address);
    EXPECT_EQ(function->Max(*range), c.maximum);
    EXPECT_EQ(function->Min(*range), c.minimum);
  }
}

TEST(WorksheetFunction, AnErrorValueMakesThemFail) {
  EmbeddedApplication app;
  auto workbook = app.OpenWorkbook(Fixture("xlsx/cells.xlsx"));
  auto function = app.Context()->GetWorksheetFunction();
  for (const char *address : {"C2", "A2:D2", "A:D", "A1:XFD1048576"}) {
    SCOPED_TRACE(address);
    auto range = workbook->SheetByName("Cells")->GetRange(address);
    try {
      function->Max(*range);
      ADD_FAILURE() << "Max passed over an error value";
    } catch (const AutomationError &e) {
      EXPECT_EQ(e.operation(), "WorksheetFunction.Max");
      // In the user's words: which worksheet and cell, which error, what to do.
      EXPECT_NE(e.message().find("工作表“Cells”的单元格 C2 含错误值 #"), std::string::npos)
          << e.message();
      EXPECT_NE(e.message().find("最大值"), std::string::npos) << e.message();
      EXPECT_NE(e.message().find("请清除 C 列中的错误值"), std::string::npos) << e.message();
      EXPECT_EQ(e.message().find("Unable"), std::string::npos) << e.message();
    }
    try {
      function->Min(*range);
      ADD_FAILURE() << "Min passed over an error value";
    } catch (const AutomationError &e) {
      EXPECT_NE(e.message().find("最小值"), std::string::npos) << e.message();
    }
  }
}

} // namespace
} // namespace trevallo::workbook

namespace trevallo::workbook {
namespace {

// A legacy workbook's chart sheet is read into a chart of its own: it is copied, edited and
// written anew like one of a package.
TEST(EmbeddedApplication, ALegacyChartSheetIsCopiedEditedAndWritten) {
  EmbeddedApplication app;
  auto data = app.OpenWorkbook(Fixture("xlsx/data3.xlsx"));
  auto legacy = app.OpenWorkbook(Fixture("xls/cells.xls"));
  EXPECT_EQ(legacy->ChartCount(), 1);
  EXPECT_EQ(legacy->WorksheetCount(), 5);
  legacy->ChartAt(1)->ChartWizard(ChartWizardArgument::Title, Value("旧图"));
  legacy->ChartAt(1)->CopyBefore(*data->SheetByName("EX1"));
  EXPECT_EQ(data->ChartCount(), 1);
  const auto result = app.ActiveWorkbook();
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->path(), Fixture("xlsx/data3.xlsx"));
  EXPECT_EQ(result->Chart("图表1").title, "旧图");

  const auto workbooks = app.Workbooks();
  ASSERT_EQ(workbooks.size(), 2u);
  core_testing::ScratchFolder folder;
  const std::string saved = folder.Path("legacy.xlsx");
  workbooks[1].SaveAs(saved);
  EmbeddedApplication reader;
  auto back = reader.OpenWorkbook(saved);
  EXPECT_EQ(back->ChartCount(), 1);
  EXPECT_EQ(reader.ActiveWorkbook()->Chart("图表1").title, "旧图");
}

// A legacy chart sheet that cannot be read counts among the chart sheets and keeps its place,
// but it is neither copied nor edited, each refusal naming it; saved, it is left out and named
// among what was not carried over.
TEST(EmbeddedApplication, AnUnreadableLegacyChartSheetCountsButIsNeitherCopiedNorWritten) {
  // Its CHART record made unknown: the chart sheet is there, its chart not.
  core_testing::ScratchFolder folder;
  const std::string damaged = folder.Path("damaged.xls");
  core_testing::WriteWithUnknownChartRecord(Fixture("xls/cells.xls"), damaged);

  EmbeddedApplication app;
  auto data = app.OpenWorkbook(Fixture("xlsx/data3.xlsx"));
  auto legacy = app.OpenWorkbook(damaged);
  EXPECT_EQ(legacy->ChartCount(), 1);
  EXPECT_EQ(legacy->WorksheetCount(), 5);
  try {
    legacy->ChartAt(1)->CopyBefore(*data->SheetByName("EX1"));
    FAIL() << "copied";
  } catch (const AutomationError &e) {
    EXPECT_EQ(e.operation(), "Chart.Copy");
    EXPECT_NE(e.message().find("图表1"), std::string::npos) << e.message();
    EXPECT_NE(e.message().find("damaged.xls"), std::string::npos) << e.message();
  }
  EXPECT_THROW(legacy->ChartAt(1)->ChartWizard(ChartWizardArgument::Title, Value("x")),
               AutomationError);
  const auto result = app.ActiveWorkbook();
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->path(), damaged);
  EXPECT_THROW(result->Chart("图表1"), std::out_of_range);
  result->SaveAs(folder.Path("legacy.xlsx"));
  const Document back = OpenWorkbookFile(folder.Path("legacy.xlsx"));
  EXPECT_EQ(back.ChartCount(), 0u);
  EXPECT_EQ(back.sheets.size(), 5u) << "the worksheets stay";
  const auto &lost = result->NotCarriedOver();
  EXPECT_TRUE(std::any_of(lost.begin(), lost.end(), [](const std::string &line) {
    return line.find("图表工作表“图表1”") != std::string::npos;
  })) << "the left-out chart sheet is not named";
}

// A legacy data workbook holding chart sheets (Spreadsheet::WriteExcel's, one of them made
// unreadable, a worksheet with a print area after them): saved as .xlsx it keeps the readable chart
// sheet, its chart written from the chart model (which holds no series references from a legacy
// file), in its place, and leaves the other out, named once among what was not carried over.
TEST(EmbeddedApplication, ALegacyDataWorkbooksChartSheetsAreKeptOrNamedWhenSaved) {
  EmbeddedApplication app;
  auto legacy = app.OpenWorkbook(Fixture("xls/data_chart_sheets.xls"));
  EXPECT_EQ(legacy->ChartCount(), 2);
  const ResultWorkbook result = EmbeddedApplication::ResultOf(*legacy);
  const auto &lost = result.NotCarriedOver();
  EXPECT_EQ(
      std::count_if(lost.begin(), lost.end(),
                    [](const std::string &line) { return line.find("坏图") != std::string::npos; }),
      1);
  EXPECT_EQ(std::count_if(
                lost.begin(), lost.end(),
                [](const std::string &line) { return line.find("过程线") != std::string::npos; }),
            0);

  core_testing::ScratchFolder folder;
  const std::string saved = folder.Path("saved.xlsx");
  result.SaveAs(saved);
  const Document back = OpenWorkbookFile(saved);
  std::vector<std::string> order;
  for (const auto &sheet : back.sheets)
    order.push_back(sheet->name);
  EXPECT_EQ(order, (std::vector<std::string>{"EX1", "过程线", "EX2"}));
  // EX2's print area follows EX2 (third now) past the sheet left out before it.
  const auto workbook_xml = core_testing::ReadRawEntry(saved, "xl/workbook.xml");
  ASSERT_TRUE(workbook_xml.has_value());
  EXPECT_NE(workbook_xml->data.find("localSheetId=\"2\""), std::string::npos) << workbook_xml->data;
  const auto kept = back.SheetNamed("过程线");
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(kept->chart_sheet(), nullptr);
  const ChartState before = result.Chart("过程线");
  const ChartState after = ChartStateOf(kept->chart_sheet()->chart.Model());
  EXPECT_EQ(after.title, before.title);
  EXPECT_EQ(after.title, "EX1 测值");
  ASSERT_EQ(after.series.size(), 1u);
  ASSERT_EQ(before.series.size(), 1u);
  EXPECT_EQ(after.has_legend, before.has_legend);
  for (const auto &[written, read] : {std::pair{after.category_axis, before.category_axis},
                                      std::pair{after.value_axis, before.value_axis}}) {
    EXPECT_EQ(written.present, read.present);
    EXPECT_EQ(written.date_axis, read.date_axis);
    EXPECT_EQ(written.minimum, read.minimum);
    EXPECT_EQ(written.maximum, read.maximum);
    EXPECT_EQ(written.title, read.title);
  }
}

// A run's workbook handle leads back to the workbook itself, as it stands; a handle of another
// application is refused rather than taken for one of the engine's.
TEST(EmbeddedApplication, AHandleGivesItsWorkbookAndOnlyItsOwn) {
  EmbeddedApplication app;
  auto data = app.OpenWorkbook(Fixture("xlsx/data3.xlsx"));
  auto templ = app.OpenWorkbook(Fixture("xlsx/template.xltx"));
  templ->ChartAt(1)->CopyBefore(*data->SheetByName("EX1"));
  const ResultWorkbook result = EmbeddedApplication::ResultOf(*data);
  EXPECT_EQ(result.path(), Fixture("xlsx/data3.xlsx"));
  EXPECT_EQ(Order(result), (std::vector<std::string>{"模版图(chart)", "EX1", "EX2", "EX3"}));
  EXPECT_EQ(EmbeddedApplication::ResultOf(*templ).path(), Fixture("xlsx/template.xltx"));

  struct ForeignWorkbook : trevallo::Workbook {
    std::int32_t WorksheetCount() override { return 0; }
    std::string WorksheetName(std::int32_t) override { return ""; }
    std::int32_t ChartCount() override { return 0; }
    std::unique_ptr<Sheet> SheetByName(const std::string &) override { return nullptr; }
    std::unique_ptr<Chart> ChartAt(std::int32_t) override { return nullptr; }
    void ExportChartSheetsAsPdf(const std::string &) override {}
  } foreign;
  EXPECT_THROW(EmbeddedApplication::ResultOf(foreign), std::invalid_argument);
}

} // namespace
} // namespace trevallo::workbook
