#include "workbook/embedded/chart_automation.h"

#include "workbook/drawingml/chart_xml.h"
#include "workbook/embedded/axis_properties.h"
#include "workbook/embedded/value_conversion.h"

namespace trevallo::workbook::chart_automation {

namespace {

std::optional<chart::AxisGroup> GroupOf(XlAxisGroup group) {
  if (group == xlPrimary) return chart::AxisGroup::Primary;
  if (group == 2) return chart::AxisGroup::Secondary; // xlSecondary
  return std::nullopt;
}

chart::Axis *AxisOf(chart::ChartModel &chart, XlAxisType type, XlAxisGroup group) {
  const auto which = GroupOf(group);
  if (!which) return nullptr;
  const chart::AxisPair axes = chart::AxesOf(chart, *which);
  return type == xlCategory ? axes.category : axes.value;
}

bool IsShown(const chart::Axis *axis) { return axis && !axis->deleted; }

// The series `index` (from 1) for the Series property `property`.
chart::Series &SeriesAt(ChartPart &part, std::size_t index, const std::string &property) {
  const std::size_t count = part.Model().SeriesCount();
  if (index < 1 || index > count) {
    throw AutomationError("Series." + property, "系列 " + std::to_string(index) +
                                                    " 不存在（图表有 " + std::to_string(count) +
                                                    " 个系列）");
  }
  return part.Model().SeriesAt(index - 1);
}

// A title of that text: the one there keeps its formatting, a new one is drawn beside the plot
// and, on a vertical axis, reads from bottom to top.
void SetTitleText(std::optional<chart::Title> &title, const std::string &text,
                  bool vertical = false) {
  if (!title) {
    title = chart::Title{};
    title->overlay = false;
    if (vertical) title->rotation = -90;
  }
  title->text = chart_xml::XmlSafeText(text);
  title->text_reference.clear();
}

} // namespace

void SetSourceData(ChartPart &part, const chart::SourceColumns &source) {
  const auto bindings = chart::BindingsOf(source);
  if (bindings.size() > part.Model().SeriesCount() && part.Model().groups.empty()) {
    throw AutomationError("Chart.SetSourceData", "图表中没有可以添加系列的图表组");
  }
  chart::BindSeries(part.Model(), bindings, part.SeriesTemplate());
}

void NewSeries(ChartPart &part) {
  if (part.Model().groups.empty()) {
    throw AutomationError("SeriesCollection.NewSeries", "图表中没有可以添加系列的图表组");
  }
  chart::AppendSeries(part.Model(), part.SeriesTemplate());
}

std::size_t SeriesCount(const ChartPart &part) { return part.Model().SeriesCount(); }

void SetSeriesXValues(ChartPart &part, std::size_t index, const std::string &reference) {
  chart::Series &series = SeriesAt(part, index, "XValues");
  if (reference.empty())
    throw AutomationError("Series.XValues", "不能设置类 Series 的 XValues 属性：引用为空");
  series.categories = {reference, false};
}

void SetSeriesValues(ChartPart &part, std::size_t index, const std::string &reference) {
  chart::Series &series = SeriesAt(part, index, "Values");
  if (reference.empty())
    throw AutomationError("Series.Values", "不能设置类 Series 的 Values 属性：引用为空");
  series.values = {reference, false};
}

void SetSeriesName(ChartPart &part, std::size_t index, const Value &name) {
  chart::Series &series = SeriesAt(part, index, "Name");
  const std::string text = TextFromValue(name);
  if (text.empty())
    throw AutomationError("Series.Name", "不能设置类 Series 的 Name 属性：名称为空");
  // The name as the file can hold it: XML has no characters below U+0020 but tab and breaks.
  series.name = chart_xml::XmlSafeText(text);
  series.name_reference.clear();
}

void ChartWizard(ChartPart &part, ChartWizardArgument argument, const Value &value) {
  chart::ChartModel &chart = part.Model();
  if (argument == ChartWizardArgument::HasLegend) {
    const auto shown = FlagFromValue(value);
    if (!shown) {
      throw AutomationError("Chart.ChartWizard",
                            "HasLegend 参数“" + TextFromValue(value) + "”不是逻辑值");
    }
    if (!*shown) {
      chart.legend.reset();
    } else if (!chart.legend) {
      // Excel's legend: on the right, beside the plot.
      chart.legend = chart::Legend{};
      chart.legend->position = chart::LegendPosition::Right;
      chart.legend->overlay = false;
    }
    return;
  }
  const std::string text = TextFromValue(value);
  if (argument == ChartWizardArgument::Title) {
    // Without a title of its own and with the automatic one not deleted, a one-series chart
    // would show the series name as its title.
    if (text.empty()) {
      chart.title.reset();
      chart.auto_title_deleted = true;
    } else {
      SetTitleText(chart.title, text);
      chart.auto_title_deleted = false;
    }
    return;
  }
  // A chart without that axis (a pie) has no title to set: ChartWizard passes over it.
  chart::Axis *axis =
      AxisOf(chart, argument == ChartWizardArgument::ValueTitle ? xlValue : xlCategory, xlPrimary);
  if (!axis) return;
  if (text.empty()) {
    axis->title.reset();
  } else {
    SetTitleText(axis->title, text,
                 axis->position == chart::AxisPosition::Left ||
                     axis->position == chart::AxisPosition::Right);
  }
}

bool HasAxis(const ChartPart &part, XlAxisType type, XlAxisGroup group) {
  return IsShown(AxisOf(const_cast<chart::ChartModel &>(part.Model()), type, group));
}

void SetAxisProperty(ChartPart &part, XlAxisType type, XlAxisGroup group, AxisProperty property,
                     const Value &value, DateSystem dates) {
  chart::ChartModel &chart = part.Model();
  chart::Axis *axis = AxisOf(chart, type, group);
  // An axis taken from Chart.Axes may have gone since (with an emptied secondary plot): the
  // property set on it is what fails.
  if (!IsShown(axis)) {
    throw AutomationError(std::string("Axis.") + AxisPropertyName(property),
                          "图表没有该坐标轴（类型 " + std::to_string(type) + "，坐标轴组 " +
                              std::to_string(group) + "）");
  }
  axis_properties::SetAxisProperty({type, *axis, chart::CrossingAxis(chart, *axis)}, property,
                                   value, dates);
  // The chart's serials are those of the workbook it sits in.
  chart.date1904 = dates == DateSystem::Date1904;
}

std::optional<double> AxisLogBase(const ChartPart &part, XlAxisType type, XlAxisGroup group) {
  const chart::Axis *axis = AxisOf(const_cast<chart::ChartModel &>(part.Model()), type, group);
  if (!IsShown(axis)) {
    throw AutomationError("Axis.ScaleType", "图表没有该坐标轴（类型 " + std::to_string(type) +
                                                "，坐标轴组 " + std::to_string(group) + "）");
  }
  return axis->log_base;
}

} // namespace trevallo::workbook::chart_automation
