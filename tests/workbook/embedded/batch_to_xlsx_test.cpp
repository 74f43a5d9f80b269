// The whole batch run on the embedded engine, over workbooks written by XlsxWriter, saved as .xlsx
// and read back; what a save keeps of the source; that a failed run or save writes nothing.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <functional>
#include <set>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "engine/batch_run.h"
#include "tests/workbook/support/workbook_test_support.h"
#include "workbook/embedded/embedded_application.h"
#include "workbook/model/errors.h"
#include "workbook/model/typed_entry.h"
#include "workbook/open/open_workbook.h"
#include "workbook/text/file_path.h"

namespace trevallo::workbook {
namespace {

using core_testing::Fixture;
using core_testing::ReadRawEntry;
using core_testing::ScratchFolder;

std::vector<std::string> Order(const std::vector<ResultSheet> &sheets) {
  std::vector<std::string> names;
  for (const auto &sheet : sheets) {
    names.push_back(sheet.name + (sheet.kind == SheetKind::Chart ? "(chart)" : ""));
  }
  return names;
}

std::vector<std::string> Order(const Document &doc) {
  std::vector<std::string> names;
  for (const auto &sheet : doc.sheets) {
    names.push_back(sheet->name + (sheet->kind() == SheetKind::Chart ? "(chart)" : ""));
  }
  return names;
}

bool SameCells(const std::vector<Cell> &a, const std::vector<Cell> &b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Cell &x, const Cell &y) {
    return x.row == y.row && x.column == y.column && x.value == y.value && x.is_date == y.is_date;
  });
}

// A worksheet's finished chart and the value-axis scale worked out by hand from its column B.
struct ExpectedChart {
  std::string worksheet;
  double maximum;
  double minimum;
  double major_unit;
};

// data3.xlsx: EX1 holds 120.75…123, EX2 9.75…12, EX3 -4.25…-2 in column B. A range of 2.25 gives
// units of 0.75 (÷3) and 0.56 (÷4, hundredths half-even); three units of 0.75 span it exactly,
// five of 0.56 overshoot further, so the axis goes from the minimum three units of 0.75 up.
const std::vector<ExpectedChart> kData3Charts = {
    {"EX1", 123, 120.75, 0.75}, {"EX2", 12, 9.75, 0.75}, {"EX3", -2, -4.25, 0.75}};

struct Run {
  EmbeddedApplication engine;
  std::string closing;
  std::unique_ptr<trevallo::Workbook> data; // handed back by the run
};

std::unique_ptr<Run> RunOn(const std::string &data, ChartRunSettings settings = {}) {
  auto run = std::make_unique<Run>();
  FixedChartRunFields fields(settings);
  run->closing = RunBatch(SourcePaths{Fixture("xlsx/template.xltx"), data}, fields,
                          run->engine.Factory(), {}, &run->data);
  return run;
}

void ExpectFinishedCharts(const std::function<ChartState(const std::string &)> &chart_of,
                          const std::vector<ExpectedChart> &charts) {
  const ChartRunSettings defaults;
  const double start = *ReadTypedEntry(defaults.start_date, DateSystem::Date1900);
  const double end = *ReadTypedEntry(defaults.end_date, DateSystem::Date1900);
  int number = 1;
  for (const ExpectedChart &expected : charts) {
    const std::string &name = expected.worksheet;
    SCOPED_TRACE(name);
    const ChartState state = chart_of(name + "图");
    EXPECT_EQ(state.title, "图6-" + std::to_string(number++) + "   混凝土坝护坦" + name +
                               "测点扬压力人工测值变化过程线");
    EXPECT_FALSE(state.has_legend);
    ASSERT_FALSE(state.series.empty());
    EXPECT_EQ(state.series[0].categories, "'" + name + "'!$A$2:$A$8000");
    EXPECT_EQ(state.series[0].values, "'" + name + "'!$B$2:$B$8000");
    EXPECT_EQ(state.series[0].name, defaults.y_axis_title);
    EXPECT_EQ(state.category_axis.title, defaults.x_axis_title);
    EXPECT_EQ(state.value_axis.title, defaults.y_axis_title);
    EXPECT_EQ(state.category_axis.minimum, start);
    EXPECT_EQ(state.category_axis.maximum, end);
    EXPECT_EQ(state.category_axis.major_unit, 1.0);
    EXPECT_EQ(state.category_axis.major_time_unit, xlYears);
    EXPECT_EQ(state.category_axis.crosses_at, start);
    EXPECT_EQ(state.value_axis.maximum, expected.maximum);
    EXPECT_EQ(state.value_axis.minimum, expected.minimum);
    EXPECT_EQ(state.value_axis.major_unit, expected.major_unit);
    EXPECT_EQ(state.value_axis.crosses_at, expected.minimum);
  }
}

TEST(BatchToXlsx, RunLeavesChartsBeforeTheirWorksheets) {
  auto run = RunOn(Fixture("xlsx/data3.xlsx"));
  EXPECT_EQ(run->closing, kClosingLine);
  auto result = run->engine.ActiveWorkbook();
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->path(), Fixture("xlsx/data3.xlsx"));
  EXPECT_EQ(Order(result->Sheets()),
            (std::vector<std::string>{"EX1图(chart)", "EX1", "EX2图(chart)", "EX2", "EX3图(chart)",
                                      "EX3"}));
  ExpectFinishedCharts([&](const std::string &n) { return result->Chart(n); }, kData3Charts);
  ASSERT_NE(run->data, nullptr);
  EXPECT_EQ(EmbeddedApplication::ResultOf(*run->data).path(), Fixture("xlsx/data3.xlsx"))
      << "the run hands back the data workbook";
  const std::vector<ResultWorkbook> opened = run->engine.Workbooks();
  ASSERT_EQ(opened.size(), 2u);
  const ResultWorkbook *templ = &opened[1];
  EXPECT_EQ(templ->path(), Fixture("xlsx/template.xltx"));
  EXPECT_EQ(Order(templ->Sheets()),
            (std::vector<std::string>{"模版图(chart)", "Data", "饼图(chart)"}))
      << "the template is unchanged";
  EXPECT_EQ(templ->Chart("模版图").title, "模版标题");
}

TEST(BatchToXlsx, SavedWorkbookReadsBackWithEveryChart) {
  auto run = RunOn(Fixture("xlsx/data3.xlsx"));
  auto result = run->engine.ActiveWorkbook();
  ScratchFolder folder;
  const std::string out = folder.Path("结果.xlsx");
  result->SaveAs(out);
  const Document back = OpenWorkbookFile(out);
  EXPECT_EQ(Order(back), Order(result->Sheets()));
  EXPECT_EQ(back.workbook_content_type,
            "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml");
  ExpectFinishedCharts(
      [&](const std::string &n) {
        return ChartStateOf(back.SheetNamed(n)->chart_sheet()->chart.Model());
      },
      kData3Charts);
  for (const auto &sheet : back.sheets) {
    if (sheet->kind() != SheetKind::Worksheet) continue;
    EXPECT_TRUE(SameCells(sheet->worksheet()->cells, result->Cells(sheet->name))) << sheet->name;
  }
  // Each copy has parts of its own.
  std::set<std::string> chart_parts;
  for (const auto &sheet : back.sheets) {
    if (sheet->kind() == SheetKind::Chart) {
      for (const auto &part : sheet->chart_sheet()->parts) {
        EXPECT_TRUE(chart_parts.insert(part.name).second) << part.name << " shared";
      }
    }
  }
  EXPECT_EQ(chart_parts.size(), 9u);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"结果.xlsx"}) << "no temporary file left";
}

// Every part of the package `source` is in `out`, stored as it was, but those a run changes.
void ExpectPartsKeptAsStored(const std::string &source, const std::string &out) {
  const std::set<std::string> changed = {"[Content_Types].xml", "xl/workbook.xml",
                                         "xl/_rels/workbook.xml.rels", "docProps/app.xml"};
  for (const std::string &name : core_testing::EntryNames(source)) {
    SCOPED_TRACE(name);
    const auto before = ReadRawEntry(source, name);
    const auto after = ReadRawEntry(out, name);
    ASSERT_TRUE(after.has_value()) << "part lost";
    if (changed.count(name)) continue;
    EXPECT_EQ(after->compressed, before->compressed) << "stored bytes differ";
    EXPECT_EQ(after->compression, before->compression);
    EXPECT_EQ(after->crc, before->crc);
  }
}

TEST(BatchToXlsx, UnchangedPartsKeepTheirStoredBytes) {
  auto run = RunOn(Fixture("xlsx/data3.xlsx"));
  ScratchFolder folder;
  const std::string out = folder.Path("out.xlsx");
  run->engine.ActiveWorkbook()->SaveAs(out);
  ExpectPartsKeptAsStored(Fixture("xlsx/data3.xlsx"), out);
  EXPECT_EQ(core_testing::EntryNames(out).size(),
            core_testing::EntryNames(Fixture("xlsx/data3.xlsx")).size() + 5 * 3)
      << "three chart sheets, each with a chartsheet, drawing and chart part and two rels parts";
}

// The result may be saved long after the run (the window saves when the user asks), when the
// data file is no longer what was read: what is saved is what was read.
TEST(BatchToXlsx, SavedLaterKeepsWhatWasReadWhateverBecameOfTheDataFile) {
  namespace fs = std::filesystem;
  const std::string original = Fixture("xlsx/data3.xlsx");
  const std::vector<std::pair<const char *, std::function<void(const std::string &)>>> changes = {
      {"replaced by another workbook",
       [](const std::string &path) {
         core_testing::WriteFileBytes(
             path, core_testing::ReadFileBytes(Fixture("xlsx/openpyxl_data.xlsx")));
       }},
      {"cut short",
       [](const std::string &path) {
         core_testing::WriteFileBytes(path, core_testing::ReadFileBytes(path).substr(0, 100));
       }},
      {"moved away",
       [](const std::string &path) {
         fs::rename(PathFromUtf8(path), PathFromUtf8(path + ".moved"));
       }},
  };
  for (const auto &[what, change] : changes) {
    SCOPED_TRACE(what);
    ScratchFolder folder;
    const std::string data = folder.Path("data.xlsx");
    core_testing::WriteFileBytes(data, core_testing::ReadFileBytes(original));
    auto run = RunOn(data);
    auto result = run->engine.ActiveWorkbook();
    ASSERT_TRUE(result.has_value());
    const auto sheets = Order(result->Sheets());
    change(data);
    const std::string out = folder.Path("out.xlsx");
    ASSERT_NO_THROW(result->SaveAs(out));
    ExpectPartsKeptAsStored(original, out);
    const Document back = OpenWorkbookFile(out);
    EXPECT_EQ(Order(back), sheets);
    ExpectFinishedCharts(
        [&](const std::string &n) {
          return ChartStateOf(back.SheetNamed(n)->chart_sheet()->chart.Model());
        },
        kData3Charts);
  }
}

// A program that takes its locale from the environment (the window does) may run under one that
// writes "1,5": numbers in files are read and written as the file format has them all the same.
TEST(BatchToXlsx, ACommaDecimalLocaleChangesNothingOfTheRunOrItsSave) {
  const Document read_plainly = OpenWorkbookFile(Fixture("xlsx/data3.xlsx"));
  core_testing::CommaDecimalLocale locale;
  ASSERT_TRUE(locale.active()) << "no locale with a decimal comma is installed (locales-all)";
  auto run = RunOn(Fixture("xlsx/data3.xlsx"));
  auto result = run->engine.ActiveWorkbook();
  ASSERT_TRUE(result.has_value());
  ExpectFinishedCharts([&](const std::string &n) { return result->Chart(n); }, kData3Charts);
  ScratchFolder folder;
  const std::string out = folder.Path("out.xlsx");
  result->SaveAs(out);
  const Document back = OpenWorkbookFile(out);
  ExpectFinishedCharts(
      [&](const std::string &n) {
        return ChartStateOf(back.SheetNamed(n)->chart_sheet()->chart.Model());
      },
      kData3Charts);
  for (const auto &sheet : read_plainly.sheets) {
    ASSERT_NE(sheet->worksheet(), nullptr);
    EXPECT_TRUE(
        SameCells(back.SheetNamed(sheet->name)->worksheet()->cells, sheet->worksheet()->cells))
        << sheet->name;
  }
}

TEST(BatchToXlsx, PositionsInTheWorkbookPartFollowTheirSheets) {
  auto run = RunOn(Fixture("xlsx/data3.xlsx"));
  ScratchFolder folder;
  const std::string out = folder.Path("out.xlsx");
  run->engine.ActiveWorkbook()->SaveAs(out);
  pugi::xml_document workbook;
  ASSERT_TRUE(workbook.load_string(ReadRawEntry(out, "xl/workbook.xml")->data.c_str()));
  const auto peak = workbook.select_node("//definedName[@name='Peak']").node();
  ASSERT_TRUE(peak);
  EXPECT_STREQ(peak.attribute("localSheetId").value(), "3") << "EX2 moved from 1 to 3";
  std::set<std::string> ids;
  for (auto sheet : workbook.select_nodes("//sheets/sheet")) {
    EXPECT_TRUE(ids.insert(sheet.node().attribute("sheetId").value()).second);
  }
  EXPECT_EQ(ids.size(), 6u);

  pugi::xml_document app;
  ASSERT_TRUE(app.load_string(ReadRawEntry(out, "docProps/app.xml")->data.c_str()));
  std::vector<std::string> titles;
  for (auto t : app.select_nodes("//*[local-name()='TitlesOfParts']//*[local-name()='lpstr']")) {
    titles.push_back(t.node().text().get());
  }
  for (const char *expected : {"EX1", "EX2", "EX3", "EX1图", "EX2图", "EX3图"}) {
    EXPECT_NE(std::find(titles.begin(), titles.end(), expected), titles.end()) << expected;
  }
}

TEST(BatchToXlsx, LegacyInputBecomesAnXlsxWithItsValuesAndFormats) {
  const std::string xls = Fixture("xls/lo_cells.xls"); // worksheets only
  auto run = RunOn(xls);
  const auto result = std::optional(EmbeddedApplication::ResultOf(*run->data));
  ScratchFolder folder;
  const std::string out = folder.Path("from-xls.xlsx");
  result->SaveAs(out);
  const Document back = OpenWorkbookFile(out);
  EXPECT_EQ(back.origin, DocumentOrigin::Ooxml);
  EXPECT_EQ(Order(back), Order(result->Sheets()));
  for (const auto &sheet : result->Sheets()) {
    SCOPED_TRACE(sheet.name);
    if (sheet.kind == SheetKind::Worksheet) {
      const auto &before = result->Cells(sheet.name);
      const auto &after = back.SheetNamed(sheet.name)->worksheet()->cells;
      ASSERT_EQ(after.size(), before.size());
      for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].row, before[i].row);
        EXPECT_EQ(after[i].column, before[i].column);
        EXPECT_EQ(after[i].value, before[i].value);
        EXPECT_EQ(after[i].is_date, before[i].is_date) << "the number format came along";
      }
    } else if (sheet.kind == SheetKind::Chart) {
      EXPECT_EQ(ChartStateOf(back.SheetNamed(sheet.name)->chart_sheet()->chart.Model()).title,
                result->Chart(sheet.name).title);
    }
  }
}

TEST(BatchToXlsx, FailedRunStopsWhereItFailed) {
  EmbeddedApplication engine;
  FixedChartRunFields fields(ChartRunSettings{});
  EXPECT_THROW(
      RunBatch(SourcePaths{Fixture("xlsx/template.xltx"), Fixture("xlsx/data_errors.xlsx")}, fields,
               engine.Factory()),
      BatchRunError);
  // The copy was made and named, its value axis not set.
  auto result = engine.ActiveWorkbook();
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(Order(result->Sheets()), (std::vector<std::string>{"EX1图(chart)", "EX1"}));
}

TEST(BatchToXlsx, DataWorkbookWithChartSheetsIsRefusedBeforeAnyCopy) {
  EmbeddedApplication engine;
  FixedChartRunFields fields(ChartRunSettings{});
  try {
    RunBatch(SourcePaths{Fixture("xlsx/template.xltx"), Fixture("xlsx/openpyxl_cells.xlsx")},
             fields, engine.Factory());
    FAIL() << "ran";
  } catch (const BatchNotice &notice) {
    EXPECT_STREQ(notice.what(), kDataHasChartsNotice);
  }
  ASSERT_EQ(engine.Workbooks().size(), 1u) << "the template is not opened";
  EXPECT_EQ(Order(engine.Workbooks()[0].Sheets()),
            (std::vector<std::string>{"Py", "PyChart(chart)"}));
}

TEST(BatchToXlsx, FailedSaveLeavesNothingBehind) {
  auto run = RunOn(Fixture("xlsx/data3.xlsx"));
  auto result = run->engine.ActiveWorkbook();
  ScratchFolder folder;
  // A folder where the file should go: the rename fails after everything was written.
  const std::string blocked = folder.Path("blocked.xlsx");
  std::filesystem::create_directory(PathFromUtf8(blocked));
  std::filesystem::create_directory(PathFromUtf8(blocked + "/inside"));
  EXPECT_THROW(result->SaveAs(blocked), SaveError);
  EXPECT_TRUE(std::filesystem::is_directory(PathFromUtf8(blocked + "/inside")));
  EXPECT_THROW(result->SaveAs(folder.Path("no-such-folder/out.xlsx")), SaveError);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"blocked.xlsx"})
      << "a temporary file stayed";

  // An earlier result is replaced only by a complete one.
  const std::string earlier = folder.Path("earlier.xlsx");
  core_testing::WriteFileBytes(earlier, "earlier result");
  result->SaveAs(earlier);
  EXPECT_EQ(OpenWorkbookFile(earlier).sheets.size(), 6u);
}

// A save that cannot make its file says where and the system's own reason, for both ways of
// writing: over a copy of the source package, and a new package for a legacy workbook.
TEST(BatchToXlsx, FailedSaveNamesTheFolderAndTheSystemsReason) {
  ScratchFolder folder;
  const std::string file_as_folder = folder.Path("a-file");
  core_testing::WriteFileBytes(file_as_folder, "not a folder");
  struct Case {
    const char *label;
    std::string output;
    std::string folder;               // what the message must name
    std::vector<std::string> reasons; // one of them
  };
  std::vector<Case> cases = {
      {"missing folder",
       folder.Path("no-such-folder/out.xlsx"),
       folder.Path("no-such-folder"),
       {"文件夹不存在"}},
      {"a file in the path",
       file_as_folder + "/out.xlsx",
       file_as_folder,
#ifdef _WIN32
       {"路径中有一段不是文件夹", "文件夹不存在"}}, // Windows says the path is not found
#else
       {"路径中有一段不是文件夹"}},
#endif
  };
#ifndef _WIN32
  // Folder permissions as POSIX has them.
  const std::string read_only = folder.Path("read-only");
  std::filesystem::create_directory(read_only);
  std::filesystem::permissions(read_only, std::filesystem::perms::owner_read |
                                              std::filesystem::perms::owner_exec);
  if (::geteuid() != 0) {
    cases.push_back({"read-only folder",
                     read_only + "/out.xlsx",
                     read_only,
                     {"没有在该文件夹中写入的权限", "只读"}});
  } else if (std::filesystem::is_directory("/sys/kernel")) {
    // The superuser writes into any folder of a disk; the kernel's own folders refuse it too.
    cases.push_back({"folder that takes no file",
                     "/sys/kernel/out.xlsx",
                     "/sys/kernel",
                     {"没有在该文件夹中写入的权限", "只读"}});
  }
#endif
  const auto package = std::make_shared<Document>(OpenWorkbookFile(Fixture("xlsx/data3.xlsx")));
  const auto legacy = std::make_shared<Document>(OpenWorkbookFile(Fixture("xls/lo_cells.xls")));
  for (const auto &document : {package, legacy}) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(c.label) + " from " + document->path);
      try {
        ResultWorkbook(document).SaveAs(c.output);
        ADD_FAILURE() << "saved";
      } catch (const SaveError &e) {
        const std::string what = e.what();
        // The folder as the system spells it in full (backslashes on Windows).
        const std::string folder_named =
            Utf8FromPath(std::filesystem::absolute(PathFromUtf8(c.folder)).lexically_normal());
        EXPECT_NE(what.find("目标文件夹 " + folder_named + " 中"), std::string::npos) << what;
        EXPECT_TRUE(std::any_of(c.reasons.begin(), c.reasons.end(), [&](const std::string &r) {
          return what.find(r) != std::string::npos;
        })) << what;
        EXPECT_EQ(what.find("Success"), std::string::npos) << what;
      }
    }
  }
#ifndef _WIN32
  std::filesystem::permissions(read_only, std::filesystem::perms::owner_all);
  EXPECT_TRUE(std::filesystem::is_empty(read_only)) << "a temporary file stayed";
#endif
}

TEST(BatchToXlsx, SavingOverAFolderSaysSo) {
  ScratchFolder folder;
  const std::string target = folder.Path("result.xlsx");
  std::filesystem::create_directory(PathFromUtf8(target));
  const auto document = std::make_shared<Document>(OpenWorkbookFile(Fixture("xlsx/data3.xlsx")));
  try {
    ResultWorkbook(document).SaveAs(target);
    ADD_FAILURE() << "saved";
  } catch (const SaveError &e) {
    EXPECT_NE(std::string(e.what()).find("这是一个文件夹"), std::string::npos) << e.what();
  }
}

} // namespace
} // namespace trevallo::workbook

namespace trevallo::workbook {
namespace {

TEST(BatchToXlsx, EachCopyCarriesItsOwnStyleAndColourParts) {
  EmbeddedApplication engine;
  FixedChartRunFields fields(ChartRunSettings{});
  RunBatch(SourcePaths{Fixture("xlsx/template_styled.xltx"), Fixture("xlsx/data3.xlsx")}, fields,
           engine.Factory());
  ScratchFolder folder;
  const std::string out = folder.Path("styled.xlsx");
  engine.ActiveWorkbook()->SaveAs(out);
  const Document back = OpenWorkbookFile(out);
  std::set<std::string> styles, colours;
  for (const auto &sheet : back.sheets) {
    if (sheet->kind() != SheetKind::Chart) continue;
    SCOPED_TRACE(sheet->name);
    ASSERT_NE(sheet->chart_sheet(), nullptr);
    const ChartSheet &chart = *sheet->chart_sheet();
    ASSERT_EQ(chart.parts.size(), 5u) << "chartsheet, drawing, chart, style, colours";
    const PackagePart &chart_part = chart.parts[chart.chart_index];
    ASSERT_EQ(chart_part.links.size(), 2u);
    for (const PartLink &link : chart_part.links) {
      const PackagePart &target = chart.parts[link.part];
      if (target.content_type == "application/vnd.ms-office.chartstyle+xml") {
        styles.insert(target.name);
        EXPECT_NE(target.data.find("id=\"227\""), std::string::npos) << "carried as it was";
      } else {
        EXPECT_EQ(target.content_type, "application/vnd.ms-office.chartcolorstyle+xml");
        colours.insert(target.name);
      }
    }
  }
  EXPECT_EQ(styles.size(), 3u) << "one style part per copy";
  EXPECT_EQ(colours.size(), 3u);
}

TEST(BatchToXlsx, MacrosGoOnlyIntoAMacroEnabledFile) {
  EmbeddedApplication engine;
  FixedChartRunFields fields(ChartRunSettings{});
  RunBatch(SourcePaths{Fixture("xlsx/template.xltx"), Fixture("xlsx/macros.xlsm")}, fields,
           engine.Factory());
  ScratchFolder folder;
  const std::string plain = folder.Path("plain.xlsx");
  const std::string macro = folder.Path("kept.xlsm");
  engine.ActiveWorkbook()->SaveAs(plain);
  engine.ActiveWorkbook()->SaveAs(macro);
  EXPECT_FALSE(ReadRawEntry(plain, "xl/vbaProject.bin").has_value());
  EXPECT_EQ(OpenWorkbookFile(plain).workbook_content_type,
            "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml");
  EXPECT_EQ(ReadRawEntry(plain, "xl/_rels/workbook.xml.rels")->data.find("vbaProject"),
            std::string::npos);
  EXPECT_TRUE(ReadRawEntry(macro, "xl/vbaProject.bin").has_value());
  EXPECT_EQ(OpenWorkbookFile(macro).workbook_content_type,
            "application/vnd.ms-excel.sheet.macroEnabled.main+xml");
  EXPECT_EQ(OpenWorkbookFile(plain).sheets.size(), 4u);
}

} // namespace
} // namespace trevallo::workbook

namespace trevallo::workbook {
namespace {

TEST(BatchToXlsx, RunsOnAnOpenpyxlWorkbookToo) {
  auto run = RunOn(Fixture("xlsx/openpyxl_data.xlsx"));
  auto result = run->engine.ActiveWorkbook();
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(Order(result->Sheets()),
            (std::vector<std::string>{"EX1图(chart)", "EX1", "EX2图(chart)", "EX2"}));
  ScratchFolder folder;
  const std::string out = folder.Path("openpyxl-result.xlsx");
  result->SaveAs(out);
  const Document back = OpenWorkbookFile(out);
  EXPECT_EQ(Order(back), Order(result->Sheets()));
  // EX1 holds 50.5…52.5, EX2 60.5…62.5: a range of 2 gives units of 0.67 (÷3, spanning 2.01)
  // and 0.5 (÷4, spanning 2 exactly), and the narrower span wins.
  ExpectFinishedCharts(
      [&](const std::string &n) {
        return ChartStateOf(back.SheetNamed(n)->chart_sheet()->chart.Model());
      },
      {{"EX1", 52.5, 50.5, 0.5}, {"EX2", 62.5, 60.5, 0.5}});
  for (const char *part :
       {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml", "xl/styles.xml"}) {
    EXPECT_EQ(ReadRawEntry(out, part)->compressed,
              ReadRawEntry(Fixture("xlsx/openpyxl_data.xlsx"), part)->compressed)
        << part;
  }
}

TEST(ResultWorkbook, NamesThatAreNoSheetOfTheirKindAreRefused) {
  auto run = RunOn(Fixture("xlsx/data3.xlsx"));
  auto result = run->engine.ActiveWorkbook();
  EXPECT_THROW(result->Cells("EX1图"), std::out_of_range);
  EXPECT_THROW(result->Cells("EX9"), std::out_of_range);
  EXPECT_THROW(result->Chart("EX1"), std::out_of_range);
  EXPECT_NO_THROW(result->Chart("ex1图")) << "names compare ignoring case";
  EXPECT_EQ(result->Cells("EX2").size(), 14u) << "a header and six readings in two columns";
}

} // namespace
} // namespace trevallo::workbook
