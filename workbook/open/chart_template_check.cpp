#include "workbook/open/chart_template_check.h"

#include <filesystem>

#include "workbook/chart/chart_model.h"

namespace trevallo::workbook {

namespace {

constexpr const char *kTemplateNeeds = "图表模版须含一张图表工作表，其中是日期轴或分类轴上的折线图";

// A chart type whose X axis is no category axis, by the name users know it under.
std::optional<std::string> TypeWithoutCategoryAxis(chart::ChartType type) {
  switch (type) {
  case chart::ChartType::Scatter: return "散点图";
  case chart::ChartType::Bubble: return "气泡图";
  case chart::ChartType::Pie: return "饼图";
  case chart::ChartType::Doughnut: return "圆环图";
  default: return std::nullopt;
  }
}

} // namespace

std::optional<std::string> ChartTemplateProblem(const Document &document) {
  const std::string file = std::filesystem::path(document.path).filename().string();
  const auto first = document.ChartAt(0);
  if (!first) {
    return "图表模版 " + file + " 中没有图表工作表。" + kTemplateNeeds +
           "；嵌在普通工作表中的图表不能用作模版（有的程序保存的模版就是这样）："
           "请在 Excel 中用“移动图表”把图表移到新工作表后，再另存为模版";
  }
  const std::string where = "图表模版 " + file + " 的第一张图表工作表“" + first->name + "”";
  const ChartSheet *chart_sheet = first->chart_sheet();
  if (!chart_sheet) {
    return where + "来自旧版 .xls 文件，不能复制。" + kTemplateNeeds +
           "：请在 Excel 中把模版另存为 Excel 模板（.xltx）";
  }
  const chart::ChartModel &chart = chart_sheet->chart.Model();
  if (!chart.groups.empty()) {
    if (const auto named = TypeWithoutCategoryAxis(chart.groups.front().type)) {
      return where + "中是" + *named + "，没有日期轴或分类轴。" + kTemplateNeeds;
    }
  }
  const chart::ConstAxisPair axes = chart::AxesOf(chart, chart::AxisGroup::Primary);
  const auto shown = [](const chart::Axis *axis) { return axis && !axis->deleted; };
  if (chart.groups.empty() || !shown(axes.category) || !shown(axes.value)) {
    return where + "中的图表没有日期轴或分类轴与数值轴。" + kTemplateNeeds;
  }
  return std::nullopt;
}

} // namespace trevallo::workbook
