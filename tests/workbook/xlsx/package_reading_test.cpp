// Reading packages written by XlsxWriter and openpyxl: every kind of cell, the date systems, the
// sheet list with its kinds, and chart sheets with their parts.
#include <gtest/gtest.h>

#include <cctype>

#include "tests/workbook/support/workbook_test_support.h"
#include "workbook/model/number_format.h"
#include "workbook/opc/package_path.h"
#include "workbook/open/open_workbook.h"

namespace trevallo::workbook {
namespace {

using core_testing::Fixture;

// Opens fixture packages through OpenWorkbookFile and checks the Document that comes out: cell
// values with their date flags, the date system, sheet kinds and the parts behind a chart sheet.
// Cells are fetched by A1 name through a small helper that turns the name into the zero-based row
// and column Find expects and gives null where no cell is held. The later tests need no fixture
// and try the rules below the reader directly: which number formats mean a date, and how
// relationship targets become part names and back.
const Cell *At(const Worksheet &sheet, const char *name) {
  // A1 names are parsed here without the engine's own parser.
  std::uint32_t row = 0, column = 0;
  std::string letters, digits;
  for (const char *p = name; *p; ++p)
    (std::isalpha(*p) ? letters : digits) += *p;
  // Letters are digits in base 26 with A as 1, so there is no zero. XFD gives 24, then 24 * 26 + 6
  // = 630, then 630 * 26 + 4 = 16384, the last column counted from one.
  for (char c : letters)
    column = column * 26 + static_cast<std::uint32_t>(c - 'A' + 1);
  row = static_cast<std::uint32_t>(std::stoul(digits));
  return sheet.Find(row - 1, column - 1);
}

struct CellCase {
  const char *cell;
  // The table spells texts out as std::string, because a bare literal is a pointer and a variant
  // that also holds bool might take it for one.
  CellValue value;
  bool is_date;
};

TEST(PackageReading, ReadsEveryKindOfCellFromXlsxWriter) {
  const Document doc = OpenWorkbookFile(Fixture("xlsx/cells.xlsx"));
  ASSERT_EQ(doc.sheets.size(), 1u);
  EXPECT_EQ(doc.sheets[0]->name, "Cells");
  EXPECT_EQ(doc.dates, DateSystem::Date1900);
  const Worksheet &sheet = *doc.sheets[0]->worksheet();
  const CellCase cases[] = {
      {"A1", std::string("文本"), false},
      {"B1", 5.17, false},
      {"C1", true, false},
      {"D1", false, false},
      {"E1", std::string("rich text"), false}, // runs joined
      {"F1", std::string("  "), false},        // blanks alone are text too
      {"A2", 2.0, false},                      // cached result of =1+1
      {"B2", std::string("ab"), false},        // cached text result
      {"C2", CellError::Div0, false},          // cached error result
      {"D2", CellError::NA, false},
      {"A3", 36526.0, true},       // custom yyyy-mm-dd
      {"B3", 39813.5, true},       // custom hh:mm counts as date/time
      {"C3", 36526.0, true},       // built-in format 14
      {"D3", 1234.5, false},       // currency with a quoted symbol: no date
      {"XFD1048576", -1.5, false}, // the last cell of a sheet
  };
  for (const CellCase &c : cases) {
    // Adds the cell's name to each failure in this pass, since the checks below do not print it.
    SCOPED_TRACE(c.cell);
    const Cell *cell = At(sheet, c.cell);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->value, c.value);
    EXPECT_EQ(cell->is_date, c.is_date);
  }
  EXPECT_EQ(At(sheet, "E3"), nullptr) << "a styled blank cell holds no value";
  // Every listed cell was found above, so an equal count means that the sheet holds no others.
  EXPECT_EQ(sheet.cells.size(), std::size(cases));
}

TEST(PackageReading, ReadsInlineStrings) {
  const Document doc = OpenWorkbookFile(Fixture("xlsx/inline.xlsx"));
  const Worksheet &sheet = *doc.sheets.at(0)->worksheet();
  // A variant compares only with its own type, so the expected text is wrapped in a CellValue
  // first.
  EXPECT_EQ(At(sheet, "A1")->value, CellValue(std::string("行内")));
  EXPECT_EQ(At(sheet, "B1")->value, CellValue(3.0));
  EXPECT_EQ(At(sheet, "A2")->value, CellValue(std::string("second")));
}

TEST(PackageReading, ReadsTheDateSystem) {
  const Document xlsxwriter = OpenWorkbookFile(Fixture("xlsx/date1904.xlsx"));
  EXPECT_EQ(xlsxwriter.dates, DateSystem::Date1904);
  // 2000-01-01 is serial 35064 counted from 1904-01-01.
  EXPECT_EQ(At(*xlsxwriter.sheets[0]->worksheet(), "A1")->value, CellValue(35064.0));
  // The serial stays as the file counts it. The same day is 36526 in the 1900 system, 1462 more,
  // so a serial means a day only together with the document's date system.
  EXPECT_TRUE(At(*xlsxwriter.sheets[0]->worksheet(), "A1")->is_date);
  EXPECT_EQ(OpenWorkbookFile(Fixture("xlsx/cells.xlsx")).dates, DateSystem::Date1900);
}

TEST(PackageReading, ReadsOpenpyxlCellsAndChartSheet) {
  const Document doc = OpenWorkbookFile(Fixture("xlsx/openpyxl_cells.xlsx"));
  EXPECT_EQ(doc.dates, DateSystem::Date1904);
  ASSERT_EQ(doc.sheets.size(), 2u);
  EXPECT_EQ(doc.sheets[0]->kind(), SheetKind::Worksheet);
  EXPECT_EQ(doc.sheets[1]->kind(), SheetKind::Chart);
  EXPECT_EQ(doc.sheets[1]->name, "PyChart");
  EXPECT_EQ(doc.WorksheetCount(), 1u);
  EXPECT_EQ(doc.ChartCount(), 1u);
  const Worksheet &sheet = *doc.sheets[0]->worksheet();
  EXPECT_EQ(At(sheet, "A1")->value, CellValue(std::string("shared")));
  EXPECT_EQ(At(sheet, "B1")->value, CellValue(42.0));
  EXPECT_EQ(At(sheet, "C1")->value, CellValue(true));
  EXPECT_EQ(At(sheet, "A2")->value, CellValue(35064.0));
  EXPECT_TRUE(At(sheet, "A2")->is_date);
  EXPECT_EQ(At(sheet, "B5")->value, CellValue(25.0));
  ASSERT_NE(doc.sheets[1]->chart_sheet(), nullptr);
  const ChartSheet &chart = *doc.sheets[1]->chart_sheet();
  // Stops the test before the parts are indexed below if there are fewer than chart sheet, drawing
  // and chart.
  ASSERT_GE(chart.parts.size(), 3u);
  EXPECT_EQ(chart.parts[0].content_type,
            "application/vnd.openxmlformats-officedocument.spreadsheetml.chartsheet+xml");
  // The chart is reached through chart_index, so this test does not depend on where it stands
  // among the parts.
  EXPECT_EQ(chart.parts[chart.chart_index].content_type,
            "application/vnd.openxmlformats-officedocument.drawingml.chart+xml");
}

TEST(PackageReading, ReadsTemplateChartSheetWithEveryPartItUses) {
  const Document doc = OpenWorkbookFile(Fixture("xlsx/template.xltx"));
  // A template's workbook part has a content type different from an ordinary workbook's, and the
  // document keeps it as read.
  EXPECT_EQ(doc.workbook_content_type,
            "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml");
  ASSERT_EQ(doc.sheets.size(), 3u);
  EXPECT_EQ(doc.sheets[0]->kind(), SheetKind::Chart);
  EXPECT_EQ(doc.sheets[0]->name, "模版图");
  EXPECT_EQ(doc.sheets[1]->kind(), SheetKind::Worksheet);
  EXPECT_EQ(doc.sheets[2]->kind(), SheetKind::Chart);
  // The two chart sheets stand on either side of the worksheet, so a sheet's place in the list is
  // not its number among the charts.
  EXPECT_EQ(doc.ChartCount(), 2u);
  ASSERT_NE(doc.sheets[0]->chart_sheet(), nullptr);
  const ChartSheet &chart = *doc.sheets[0]->chart_sheet();
  ASSERT_EQ(chart.parts.size(), 3u); // chartsheet → drawing → chart
  EXPECT_EQ(chart.parts[0].name, "xl/chartsheets/sheet1.xml");
  EXPECT_EQ(chart.parts[1].name, "xl/drawings/drawing1.xml");
  EXPECT_EQ(chart.parts[2].name, "xl/charts/chart1.xml");
  EXPECT_EQ(chart.chart_index, 2u);
  ASSERT_EQ(chart.parts[0].links.size(), 1u);
  // A link names its target by position in parts, not by part name: 1 is the drawing checked
  // above.
  EXPECT_EQ(chart.parts[0].links[0].part, 1u);
  ASSERT_TRUE(chart.chart.Model().title.has_value());
  EXPECT_EQ(chart.chart.Model().title->text, "模版标题");
}

TEST(PackageReading, LegacyWorkbookBecomesADocument) {
  const Document doc = OpenWorkbookFile(Fixture("xls/cells.xls"));
  // The same file is read a second time below the document level, and that result serves as the
  // expected one.
  const LegacyWorkbook legacy = ReadXlsFile(Fixture("xls/cells.xls"));
  EXPECT_EQ(doc.origin, DocumentOrigin::Legacy);
  ASSERT_EQ(doc.sheets.size(), legacy.sheets.size());
  for (std::size_t i = 0; i < legacy.sheets.size(); ++i) {
    EXPECT_EQ(doc.sheets[i]->name, legacy.sheets[i].name);
    // Sheets of other kinds are compared by name only; the checks below need a worksheet.
    if (legacy.sheets[i].kind != LegacySheetKind::Worksheet) continue;
    const Worksheet &sheet = *doc.sheets[i]->worksheet();
    // The formats run parallel to the cells, one for each, so the two lists must have the same
    // length.
    EXPECT_EQ(sheet.number_formats.size(), sheet.cells.size());
    for (const Cell &cell : legacy.sheets[i].cells) {
      const Cell *found = sheet.Find(cell.row, cell.column);
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->value, cell.value);
      EXPECT_EQ(found->is_date, cell.is_date);
    }
  }
}

struct DateFormatCase {
  const char *code;
  bool is_date;
};

TEST(NumberFormat, DateLettersOutsideQuotesAndBracketsMakeADate) {
  // Several codes that are no dates contain date letters where they do not count: "days" within
  // quotes, the d of [Red] within brackets, and a d after a backslash, which is shown as it is.
  const DateFormatCase cases[] = {
      {"yyyy-mm-dd", true},
      {"d/m/yy", true},
      {"hh:mm:ss", true},
      {"[h]:mm", true},
      {"[$-804]yyyy\"年\"m\"月\"", true},
      {"mmm", true},
      {"General", false},
      {"0.00", false},
      {"#,##0", false},
      {"\"days\" 0", false},
      {"[Red]0.00", false},
      {"0.00\\d", false},
      {"_(* #,##0_)", false},
      {"@", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(IsDateFormatCode(c.code), c.is_date) << c.code;
  // The pairs are the two ends of four runs: 14 to 22, 27 to 36, 45 to 47 and 50 to 58. The list
  // after them tries the ids next to those ends, along with 0, 1 and 164, the first id for a
  // workbook's own formats.
  for (unsigned id : {14u, 22u, 27u, 36u, 45u, 47u, 50u, 58u})
    EXPECT_TRUE(IsBuiltInDateFormat(id));
  for (unsigned id : {0u, 1u, 13u, 23u, 26u, 37u, 44u, 48u, 49u, 59u, 164u}) {
    EXPECT_FALSE(IsBuiltInDateFormat(id)) << id;
  }
}

// An empty source is the package itself, whose targets start at the root. An empty result means
// that the target leads out of the package.
struct TargetCase {
  const char *source;
  const char *target;
  const char *resolved;
};

TEST(PackagePath, ResolvesAndWritesRelativeTargets) {
  const TargetCase cases[] = {
      {"xl/workbook.xml", "worksheets/sheet1.xml", "xl/worksheets/sheet1.xml"},
      {"xl/chartsheets/sheet1.xml", "../drawings/drawing1.xml", "xl/drawings/drawing1.xml"},
      {"xl/workbook.xml", "/xl/styles.xml", "xl/styles.xml"},
      {"", "xl/workbook.xml", "xl/workbook.xml"},
      {"xl/workbook.xml", "./a/../b.xml", "xl/b.xml"},
      {"xl/workbook.xml", "my%20sheet.xml", "xl/my sheet.xml"},
      {"xl/workbook.xml", "../../outside.xml", ""},
  };
  for (const auto &c : cases) {
    // A target starts from the folder of its source. For ./a/../b.xml in xl, the dot is dropped
    // and a is entered and left again, giving xl/b.xml. For ../../outside.xml the first step
    // leaves xl and the second would climb above the root, so nothing is returned.
    EXPECT_EQ(ResolveTarget(c.source, c.target), c.resolved) << c.source << " + " << c.target;
  }
  // The way back: the shared folder xl is left out, and one step up leaves chartsheets. Parts in
  // the same folder need only the file name.
  EXPECT_EQ(RelativeTarget("xl/chartsheets/sheet3.xml", "xl/drawings/drawing3.xml"),
            "../drawings/drawing3.xml");
  EXPECT_EQ(RelativeTarget("xl/workbook.xml", "xl/chartsheets/sheet2.xml"),
            "chartsheets/sheet2.xml");
  EXPECT_EQ(RelativeTarget("xl/drawings/drawing1.xml", "xl/drawings/x.xml"), "x.xml");
  EXPECT_EQ(RelativeTarget("", "xl/workbook.xml"), "xl/workbook.xml");
  // A part's relationships lie in a _rels folder beside it, under its full name plus .rels. For
  // the package itself the name is empty, which leaves _rels/.rels.
  EXPECT_EQ(RelationshipsPartName("xl/charts/chart1.xml"), "xl/charts/_rels/chart1.xml.rels");
  EXPECT_EQ(RelationshipsPartName(""), "_rels/.rels");
}

} // namespace
} // namespace trevallo::workbook
