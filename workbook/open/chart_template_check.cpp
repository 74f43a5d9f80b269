#include "workbook/open/chart_template_check.h"

#include "workbook/text/file_path.h"

#include "workbook/chart/chart_model.h"

namespace trevallo::workbook {

namespace {

constexpr const char *kTemplateNeeds =
    "图表模版须含一张图表工作表（或嵌在工作表中的图表），其中是日期轴或分类轴上的折线图";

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
  const std::string file = Utf8FromPath(PathFromUtf8(document.path).filename());
  // The run copies the first chart sheet, or, in a workbook without any, the first chart embedded
  // in a worksheet (as programs without chart sheets save templates).
  const auto first = document.ChartCount() > 0 ? document.ChartAt(0) : document.embedded_chart;
  if (!first) {
    return "图表模版 " + file + " 中没有图表：既没有图表工作表，工作表中也没有嵌入的图表。" +
           kTemplateNeeds;
  }
  const ChartSheet *chart_sheet = first->chart_sheet();
  std::string where = "图表模版 " + file;
  if (document.ChartCount() > 0) {
    where += " 的第一张图表工作表“" + first->name + "”";
  } else if (chart_sheet) {
    where += " 中嵌在工作表“" + chart_sheet->embedded_in + "”里的第一张图表";
  } else {
    where += " 中嵌在工作表里的第一张图表";
  }
  if (!chart_sheet) {
    const auto *opaque = std::get_if<OpaqueChartSheet>(&first->content);
    const std::string problem = opaque ? opaque->problem : "";
    return where + "不能复制" + (problem.empty() ? "" : "：" + problem) + "。" + kTemplateNeeds;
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
