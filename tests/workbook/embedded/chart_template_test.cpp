// The whole batch run from chart templates as users have them: an Excel 97–2003 .xlt with a
// chart sheet (written by Spreadsheet::WriteExcel), and templates whose chart sits in a worksheet
// (saved by LibreOffice as .xltx, .xlt and .xls). The saved result is read back from its chart
// parts; the expected look is the one make_perl_templates.pl gave the template.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cstring>

#include "engine/batch_run.h"
#include "tests/workbook/support/workbook_test_support.h"
#include "workbook/embedded/chart_state.h"
#include "workbook/embedded/embedded_application.h"
#include "workbook/open/open_workbook.h"

namespace trevallo::workbook {
namespace {

using core_testing::Fixture;
using core_testing::ScratchFolder;

const char *LocalName(const pugi::xml_node &node) {
  const char *name = node.name();
  const char *colon = std::strchr(name, ':');
  return colon ? colon + 1 : name;
}

// The first descendant of `node` along `path` ("plotArea/lineChart/ser"), prefixes ignored.
pugi::xml_node Path(pugi::xml_node node, const std::string &path) {
  std::size_t start = 0;
  while (node && start <= path.size()) {
    const std::size_t end = path.find('/', start);
    const std::string step = path.substr(start, end == std::string::npos ? end : end - start);
    pugi::xml_node found;
    for (pugi::xml_node child : node.children()) {
      if (step == LocalName(child)) {
        found = child;
        break;
      }
    }
    node = found;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return node;
}

std::string Val(pugi::xml_node node, const std::string &path) {
  return Path(node, path).attribute("val").value();
}

// Colours in hexadecimal, as LibreOffice writes them in lower case.
std::string Upper(std::string text) {
  for (char &ch : text)
    if (ch >= 'a' && ch <= 'f') ch = static_cast<char>(ch - 'a' + 'A');
  return text;
}

struct TemplateCase {
  const char *file;
  const char *embedded_in; // the worksheet holding the chart, or nullptr for a chart sheet
  friend void PrintTo(const TemplateCase &c, std::ostream *out) { *out << c.file; }
};

class ChartTemplateRun : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(ChartTemplateRun, CopiesKeepTheTemplatesLook) {
  const TemplateCase &c = GetParam();
  const std::string templ = Fixture(std::string("templates/") + c.file);
  const std::string data = Fixture("xlsx/data3.xlsx");
  EmbeddedApplication engine;
  FixedChartRunFields fields(ChartRunSettings{});
  std::unique_ptr<trevallo::Workbook> handed_back;
  RunBatch(SourcePaths{templ, data}, fields, engine.Factory(), {}, &handed_back);

  const std::vector<std::string> notes = engine.Notes();
  if (c.embedded_in) {
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find(c.file), std::string::npos) << notes[0];
    EXPECT_NE(notes[0].find(std::string("“") + c.embedded_in + "”"), std::string::npos) << notes[0];
  } else {
    EXPECT_TRUE(notes.empty()) << notes.front();
  }

  ScratchFolder folder;
  const std::string out = folder.Path("result.xlsx");
  EmbeddedApplication::ResultOf(*handed_back).SaveAs(out);
  const Document saved = OpenWorkbookFile(out);
  ASSERT_EQ(saved.ChartCount(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const auto sheet = saved.ChartAt(i);
    SCOPED_TRACE(sheet->name);
    const std::string worksheet = sheet->name.substr(0, sheet->name.size() - std::strlen("图"));
    ChartSheet *chart = sheet->chart_sheet();
    ASSERT_NE(chart, nullptr);
    const ChartState state = ChartStateOf(chart->chart.Model());
    EXPECT_FALSE(state.has_legend);
    ASSERT_GE(state.series.size(), 1u); // the run adds an empty series after the bound one
    EXPECT_EQ(state.series[0].values, "'" + worksheet + "'!$B$2:$B$8000");

    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_string(chart->chart.ToXml().c_str()));
    const pugi::xml_node plot = Path(xml.document_element(), "chart/plotArea");
    const pugi::xml_node series = Path(plot, "lineChart/ser");
    ASSERT_TRUE(series) << "no line chart series";
    const pugi::xml_node line = Path(series, "spPr/ln");
    EXPECT_EQ(Upper(Val(line, "solidFill/srgbClr")), "1F6FB4");
    // 2 pt: LibreOffice writes its own 70/100 mm (25200 EMU), the engine Excel's 25400.
    const long width = line.attribute("w").as_int();
    EXPECT_GE(width, 25200);
    EXPECT_LE(width, 25400);
    EXPECT_EQ(Val(series, "marker/symbol"), "diamond");
    EXPECT_EQ(Val(series, "marker/size"), "7");
    const pugi::xml_node value_axis = Path(plot, "valAx");
    EXPECT_EQ(Upper(Val(value_axis, "majorGridlines/spPr/ln/solidFill/srgbClr")), "A0A0A0");
    EXPECT_TRUE(Path(value_axis, "minorGridlines"));
    EXPECT_EQ(std::string(Path(value_axis, "numFmt").attribute("formatCode").value()), "0.000");
    EXPECT_TRUE(Path(xml.document_element(), "chart/title")) << "the run's title";
  }
}

INSTANTIATE_TEST_SUITE_P(Templates, ChartTemplateRun,
                         ::testing::Values(TemplateCase{"styled_line.xlt", nullptr},
                                           TemplateCase{"embedded_line.xlt", "图"},
                                           TemplateCase{"lo_embedded.xltx", "模版图表"},
                                           TemplateCase{"lo_embedded.xlt", "模版图表"},
                                           TemplateCase{"lo_embedded.xls", "模版图表"},
                                           // Three embedded charts: the first is copied.
                                           TemplateCase{"embedded_three.xlsx", "模版图表"},
                                           TemplateCase{"embedded_three.xlt", "模版图表"}),
                         [](const ::testing::TestParamInfo<TemplateCase> &info) {
                           std::string name = info.param.file;
                           for (char &ch : name)
                             if (ch == '.') ch = '_';
                           return name;
                         });

BatchRunError RunFailure(const std::string &templ) {
  EmbeddedApplication engine;
  FixedChartRunFields fields(ChartRunSettings{});
  try {
    RunBatch(SourcePaths{templ, Fixture("xlsx/data3.xlsx")}, fields, engine.Factory());
  } catch (const BatchRunError &e) {
    return e;
  }
  ADD_FAILURE() << "the run did not fail";
  return BatchRunError(RunStep::CopyChart, "", "");
}

TEST(ChartTemplate, WithoutAnyChartFailsNamingTheTemplate) {
  const BatchRunError error = RunFailure(Fixture("xlsx/data3.xlsx"));
  EXPECT_EQ(error.run_step(), RunStep::CopyChart);
  EXPECT_NE(error.detail().find("data3.xlsx"), std::string::npos) << error.detail();
  EXPECT_NE(error.detail().find("没有图表"), std::string::npos) << error.detail();
}

TEST(ChartTemplate, DamagedLegacyChartFailsTheCopyWithItsReason) {
  // The CHART record of the styled template's chart sheet made unknown:
  // the file still opens, the copy of its chart is refused and says why.
  ScratchFolder folder;
  const std::string damaged = folder.Path("damaged.xlt");
  core_testing::WriteWithUnknownChartRecord(Fixture("templates/styled_line.xlt"), damaged);
  ASSERT_NO_THROW(OpenWorkbookFile(damaged));
  const BatchRunError error = RunFailure(damaged);
  EXPECT_EQ(error.run_step(), RunStep::CopyChart);
  EXPECT_NE(error.detail().find("CHART"), std::string::npos) << error.detail();
  EXPECT_NE(error.detail().find("damaged.xlt"), std::string::npos) << error.detail();
}

TEST(ChartTemplate, PieTemplateFailsAtTheAxesWithANote) {
  EmbeddedApplication engine;
  FixedChartRunFields fields(ChartRunSettings{});
  EXPECT_THROW(RunBatch(SourcePaths{Fixture("templates/plain_pie.xlt"), Fixture("xlsx/data3.xlsx")},
                        fields, engine.Factory()),
               BatchRunError);
  const auto notes = engine.Notes();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("饼图"), std::string::npos) << notes[0];
}

// A chart sheet comes first: the embedded chart stands in only for a workbook without any.
TEST(ChartTemplate, ChartSheetIsPreferredToAnEmbeddedChart) {
  const Document document = OpenWorkbookFile(Fixture("xls/embedded_chart.xls"));
  ASSERT_TRUE(document.embedded_chart);
  ASSERT_NE(document.embedded_chart->chart_sheet(), nullptr);
  EXPECT_EQ(document.embedded_chart->chart_sheet()->embedded_in, "EX1");
  EXPECT_EQ(document.ChartCount(), 0u);
  const Document with_sheet = OpenWorkbookFile(Fixture("xls/cells.xls"));
  EXPECT_EQ(with_sheet.ChartCount(), 1u);
  ASSERT_NE(with_sheet.ChartAt(0)->chart_sheet(), nullptr);
  EXPECT_EQ(with_sheet.ChartAt(0)->chart_sheet()->embedded_in, "");
}

} // namespace
} // namespace trevallo::workbook
