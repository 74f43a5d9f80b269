#include "workbook/embedded/chart_state.h"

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

std::string CrossesName(chart::CrossingKind kind) {
  switch (kind) {
  case chart::CrossingKind::AutoZero: return "autoZero";
  case chart::CrossingKind::Minimum: return "min";
  case chart::CrossingKind::Maximum: return "max";
  case chart::CrossingKind::At: return "";
  }
  return "";
}

std::string DisplayUnitName(const std::optional<chart::DisplayUnits> &units) {
  if (!units) return "";
  switch (units->unit) {
  case chart::DisplayUnit::Hundreds: return "hundreds";
  case chart::DisplayUnit::Thousands: return "thousands";
  case chart::DisplayUnit::TenThousands: return "tenThousands";
  case chart::DisplayUnit::HundredThousands: return "hundredThousands";
  case chart::DisplayUnit::Millions: return "millions";
  case chart::DisplayUnit::TenMillions: return "tenMillions";
  case chart::DisplayUnit::HundredMillions: return "hundredMillions";
  case chart::DisplayUnit::Billions: return "billions";
  case chart::DisplayUnit::Trillions: return "trillions";
  case chart::DisplayUnit::Custom: return "custom";
  }
  return "";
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
