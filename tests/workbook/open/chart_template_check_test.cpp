// What a chart template must hold, told from the template alone: a first chart sheet (or, without
// one, a chart embedded in a worksheet) whose chart has a category or date axis.
#include <gtest/gtest.h>

#include "tests/workbook/support/workbook_test_support.h"
#include "workbook/open/chart_template_check.h"
#include "workbook/open/open_workbook.h"

namespace trevallo::workbook {
namespace {

using core_testing::Fixture;

struct TemplateCase {
  const char *file;
  std::vector<std::string> says; // empty: the template will do
};

TEST(ChartTemplateProblem, SaysWhatTheTemplateLacksNamingItsFile) {
  const TemplateCase cases[] = {
      {"xlsx/template.xltx", {}},        // a line chart sheet first, a pie chart sheet after it
      {"xlsx/template_styled.xltx", {}}, // its chart with a style part beside it
      // LibreOffice has no chart sheets: its chart sits in a worksheet, and is the one copied.
      {"cli/lo_template.xlsx", {}},
      {"templates/lo_embedded.xlt", {}},
      {"templates/lo_embedded.xls", {}},
      // Excel 97-2003 chart sheets written by Spreadsheet::WriteExcel.
      {"templates/styled_line.xlt", {}},
      {"templates/plain_column.xlt", {}},
      {"templates/plain_pie.xlt", {"plain_pie.xlt", "第一张图表工作表", "是饼图"}},
      {"templates/plain_scatter.xlt",
       {"plain_scatter.xlt", "是散点图", "日期轴或分类轴上的折线图"}},
      {"xlsx/data3.xlsx", {"data3.xlsx", "没有图表", "也没有嵌入的图表"}},
      {"cli/openpyxl_scatter_template.xlsx",
       {"openpyxl_scatter_template.xlsx", "“散点图”", "是散点图", "日期轴或分类轴上的折线图"}},
  };
  for (const TemplateCase &c : cases) {
    SCOPED_TRACE(c.file);
    const auto problem = ChartTemplateProblem(OpenWorkbookFile(Fixture(c.file)));
    if (c.says.empty()) {
      EXPECT_EQ(problem, std::nullopt);
      continue;
    }
    ASSERT_TRUE(problem.has_value());
    for (const std::string &text : c.says)
      EXPECT_NE(problem->find(text), std::string::npos) << *problem;
  }
}

TEST(ChartTemplateProblem, AFirstChartSheetWithoutAxesIsRefused) {
  // template.xltx with its line chart sheet removed: the pie chart sheet comes first.
  Document document = OpenWorkbookFile(Fixture("xlsx/template.xltx"));
  document.sheets.erase(document.sheets.begin() + document.PositionOf(*document.ChartAt(0)));
  const auto problem = ChartTemplateProblem(document);
  ASSERT_TRUE(problem.has_value());
  EXPECT_NE(problem->find("饼图"), std::string::npos) << *problem;
}

TEST(ChartTemplateProblem, AnUnreadableLegacyChartGivesItsReason) {
  core_testing::ScratchFolder folder;
  const std::string damaged = folder.Path("damaged.xlt");
  core_testing::WriteWithUnknownChartRecord(Fixture("templates/styled_line.xlt"), damaged);
  const auto problem = ChartTemplateProblem(OpenWorkbookFile(damaged));
  ASSERT_TRUE(problem.has_value());
  for (const char *text : {"damaged.xlt", "不能复制", "CHART"})
    EXPECT_NE(problem->find(text), std::string::npos) << *problem;
}

} // namespace
} // namespace trevallo::workbook
