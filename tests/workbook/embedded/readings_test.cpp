// Readings that are not what they look like: formulas saved without results (computed), dates
// and numbers stored as text. The run charts them as the application would; the survey counts
// them. And the check that a run left every worksheet with its chart.
#include <gtest/gtest.h>

#include "engine/batch_run.h"
#include "tests/workbook/support/workbook_test_support.h"
#include "workbook/embedded/embedded_application.h"
#include "workbook/embedded/reading_survey.h"
#include "workbook/open/open_workbook.h"

namespace trevallo::workbook {
namespace {

using core_testing::Fixture;
using core_testing::ReadRawEntry;
using core_testing::ScratchFolder;

// The areas a run charts: A2:A8000 and B2:B8000, written out here as rows and columns from 0.
const CellArea kX{1, 0, 7999, 0};
const CellArea kY{1, 1, 7999, 1};

std::shared_ptr<SheetEntry> WorksheetOf(const std::string &name, std::vector<Cell> cells) {
  auto entry = std::make_shared<SheetEntry>();
  entry->name = name;
  Worksheet sheet;
  sheet.cells = std::move(cells);
  entry->content = std::move(sheet);
  return entry;
}

TEST(ReadingSurvey, CountsTextsThatReadAsDatesInXAndAsNumbersInY) {
  const unsigned A = 0, B = 1, C = 2;
  // Rows from 0: row 0 is the header row 1, row 8000 is row 8001, past the charted rows.
  const std::vector<Cell> cells = {
      {0, A, CellText("2000-1-1")},            // header row: not a reading
      {0, B, CellText("1")},                   // header row
      {1, A, CellText("2000-1-31")},           // date
      {1, B, CellText("1.5")},                 // number
      {1, C, CellText("1")},                   // outside both areas
      {2, A, CellText("2000/2/29")},           // date
      {2, B, CellText(" 3 ")},                 // number, blanks round it
      {3, A, CellText("2000年3月31日")},       // date
      {3, B, CellText("1E-05")},               // number
      {4, A, CellText("36526")},               // a number stored as text, no date
      {4, B, CellText("2000-1-1")},            // a date stored as text, no number
      {5, A, CellText("2001-2-29")},           // no such day
      {5, B, CellText("abc")},                 // text
      {6, A, 36526.0, true},                   // a date as a date
      {6, B, 1.5},                             // a number as a number
      {7, A, CellText("")},                    // empty text
      {8, A, CellText("2000-01-31 00:00:00")}, // date and time
      {7, B, true},                            // logical
      {8000, A, CellText("2000-1-1")},         // past row 8000
      {8000, B, CellText("1")},                // past row 8000
  };
  Document document;
  document.sheets = {WorksheetOf("EX1", cells), WorksheetOf("空", {{1, B, 2.0}})};
  document.sheets[1]->worksheet()->formulas_without_result = 4;
  const auto surveys = SurveyReadings(document, kX, kY);
  ASSERT_EQ(surveys.size(), 2u);
  EXPECT_EQ(surveys[0].worksheet, "EX1");
  EXPECT_EQ(surveys[0].dates_as_text, 4u);
  EXPECT_EQ(surveys[0].numbers_as_text, 3u);
  EXPECT_EQ(surveys[0].formulas_without_result, 0u);
  EXPECT_EQ(surveys[1].worksheet, "空");
  EXPECT_EQ(surveys[1].formulas_without_result, 4u);
  EXPECT_EQ(surveys[1].dates_as_text + surveys[1].numbers_as_text, 0u);
}

TEST(ReadingSurvey, OpenpyxlTextReadingsPerWorksheet) {
  const Document document = OpenWorkbookFile(Fixture("cli/openpyxl_text_readings.xlsx"));
  const auto surveys = SurveyReadings(document, kX, kY);
  ASSERT_EQ(surveys.size(), 2u) << "the worksheet 正常 has nothing to say";
  EXPECT_EQ(surveys[0].worksheet, "文本日期");
  EXPECT_EQ(surveys[0].dates_as_text, 3u) << "五月 is no date, 2000-3-31 is stored as a date";
  EXPECT_EQ(surveys[0].numbers_as_text, 0u);
  EXPECT_EQ(surveys[1].worksheet, "文本数字");
  EXPECT_EQ(surveys[1].dates_as_text, 0u);
  EXPECT_EQ(surveys[1].numbers_as_text, 2u) << "abc is no number";
}

struct Run {
  EmbeddedApplication engine;
  std::string closing;
  std::unique_ptr<trevallo::Workbook> data; // handed back by the run
};

std::unique_ptr<Run> RunOn(const std::string &data) {
  auto run = std::make_unique<Run>();
  FixedChartRunFields fields(ChartRunSettings{});
  run->closing = RunBatch(SourcePaths{Fixture("xlsx/template.xltx"), data}, fields,
                          run->engine.Factory(), {}, &run->data);
  return run;
}

TEST(FormulasWithoutResults, AreComputedForTheScaleAndSavedWithTheirResults) {
  const std::string data = Fixture("cli/openpyxl_formulas.xlsx");
  auto run = RunOn(data);
  EXPECT_EQ(run->closing, kClosingLine);
  ASSERT_NE(run->data, nullptr);
  const ResultWorkbook result = EmbeddedApplication::ResultOf(*run->data);
  // EX1's readings are 1, 2, B2+B3 = 3, 4 and MAX(B2:B5)*2 = 8: a range of 7, four units of
  // 1.75 from 1.
  const ChartState ex1 = result.Chart("EX1图");
  EXPECT_EQ(ex1.value_axis.minimum, 1.0);
  EXPECT_EQ(ex1.value_axis.maximum, 8.0);
  EXPECT_EQ(ex1.value_axis.major_unit, 1.75);
  EXPECT_TRUE(run->engine.Notes().empty()) << "every formula gave a value";
  ScratchFolder folder;
  const std::string out = folder.Path("out.xlsx");
  result.SaveAs(out);
  // The formulas stay, with the computed values as their saved results.
  const std::string sheet = ReadRawEntry(out, "xl/worksheets/sheet1.xml")->data;
  EXPECT_NE(sheet.find("<f>B2+B3</f><v>3</v>"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("<f>MAX(B2:B5)*2</f><v>8</v>"), std::string::npos) << sheet;
}

TEST(WorksheetsWithoutChart, NoneAfterACompleteRunEachThatLostOrSwappedIts) {
  auto run = RunOn(Fixture("xlsx/data3.xlsx"));
  const ResultWorkbook complete = EmbeddedApplication::ResultOf(*run->data);
  EXPECT_TRUE(complete.WorksheetsWithoutChart().empty());

  // Sheets: EX1图 EX1 EX2图 EX2 EX3图 EX3.
  auto changed = [&](auto change) {
    auto document = std::make_shared<Document>(complete.document());
    for (auto &sheet : document->sheets) // its own sheets, not the run's
      sheet = std::make_shared<SheetEntry>(*sheet);
    change(*document);
    return ResultWorkbook(document).WorksheetsWithoutChart();
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(changed([](Document &d) { d.sheets.erase(d.sheets.begin() + 2); }), Names{"EX2"});
  EXPECT_EQ(changed([](Document &d) { d.sheets[4]->name = "EX3 图"; }), Names{"EX3"});
  EXPECT_EQ(changed([](Document &d) { std::swap(d.sheets[0], d.sheets[1]); }), Names{"EX1"});
  // Each chart in place and named for its worksheet, but showing the other one's cells.
  EXPECT_EQ(changed([](Document &d) { std::swap(d.sheets[0]->content, d.sheets[2]->content); }),
            (Names{"EX1", "EX2"}));
}

} // namespace
} // namespace trevallo::workbook
