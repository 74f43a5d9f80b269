// What a chart template must hold, told from the template alone: a first chart sheet whose chart
// has a category or date axis.
#include <gtest/gtest.h>

#include "workbook/open/chart_template_check.h"
#include "workbook/open/open_workbook.h"
#include "tests/workbook/support/workbook_test_support.h"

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
      // LibreOffice has no chart sheets: its chart sits in a worksheet.
      {"cli/lo_template.xlsx", {"lo_template.xlsx", "没有图表工作表", "折线图", "移动图表"}},
      {"xlsx/data3.xlsx", {"data3.xlsx", "没有图表工作表"}},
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

} // namespace
} // namespace trevallo::workbook
