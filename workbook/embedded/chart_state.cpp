#include "workbook/embedded/chart_state.h"

#include "workbook/drawingml/chart_schema.h"

namespace trevallo::workbook {

namespace {

std::optional<int> TimeUnitCode(const std::optional<chart::TimeUnit> &unit) {
  if (!unit) return std::nullopt;
  switch (*unit) {
  case chart::TimeUnit::Days: return 0;
  case chart::TimeUnit::Months: return 1;
  case chart::TimeUnit::Years: return 2;
  }
  return std::nullopt;
}

// The crossing and the display unit as the chart part's tokens name them.
std::string CrossesName(chart::CrossingKind kind) {
  return std::string(drawingml::ToToken(drawingml::kCrossesTokens, kind)); // "" for At
}

std::string DisplayUnitName(const std::optional<chart::DisplayUnits> &units) {
  if (!units) return "";
  if (units->unit == chart::DisplayUnit::Custom) return "custom";
  return std::string(drawingml::ToToken(drawingml::kDisplayUnitTokens, units->unit));
}

AxisState AxisStateOf(const chart::ChartModel &chart, const chart::Axis *axis, bool category) {
  AxisState state;
  if (!axis) return state;
  state.present = !axis->deleted;
  state.date_axis = axis->kind == chart::AxisKind::Date;
  state.minimum = axis->minimum;
  state.maximum = axis->maximum;
  state.reverse_order = axis->reversed;
  state.log_scale = axis->log_base.has_value();
  state.major_unit = axis->major_unit;
  state.minor_unit = axis->minor_unit;
  state.major_time_unit = TimeUnitCode(axis->major_time_unit);
  state.minor_time_unit = TimeUnitCode(axis->minor_time_unit);
  state.base_time_unit = TimeUnitCode(axis->base_time_unit);
  if (const chart::Axis *crossing = chart::CrossingAxis(chart, *axis)) {
    if (crossing->crossing) {
      state.crosses = CrossesName(crossing->crossing->kind);
      if (crossing->crossing->kind == chart::CrossingKind::At) {
        state.crosses_at = crossing->crossing->at;
      }
    }
    if (category) {
      state.between_categories = crossing->cross_between == chart::CrossBetween::Between;
    }
  }
  state.display_unit = DisplayUnitName(axis->display_units);
  if (axis->title) state.title = axis->title->text;
  return state;
}

} // namespace

ChartState ChartStateOf(const chart::ChartModel &chart) {
  ChartState state;
  if (chart.title) state.title = chart.title->text;
  state.has_legend = chart.legend.has_value();
  for (const chart::ChartGroup &group : chart.groups) {
    for (const chart::Series &series : group.series) {
      state.series.push_back(
          {series.name, series.name_reference, series.categories.formula, series.values.formula});
    }
  }
  const chart::ConstAxisPair axes = chart::AxesOf(chart, chart::AxisGroup::Primary);
  state.category_axis = AxisStateOf(chart, axes.category, true);
  state.value_axis = AxisStateOf(chart, axes.value, false);
  return state;
}

} // namespace trevallo::workbook
