#include "workbook/chart/chart_model.h"

#include <algorithm>
#include <stdexcept>

namespace trevallo::workbook::chart {

std::size_t ChartModel::SeriesCount() const {
  std::size_t count = 0;
  for (const ChartGroup &group : groups)
    count += group.series.size();
  return count;
}

const Series &ChartModel::SeriesAt(std::size_t k) const {
  for (const ChartGroup &group : groups) {
    if (k < group.series.size()) return group.series[k];
    k -= group.series.size();
  }
  throw std::out_of_range("chart has no such series");
}

Series &ChartModel::SeriesAt(std::size_t k) {
  return const_cast<Series &>(static_cast<const ChartModel &>(*this).SeriesAt(k));
}

const Axis *ChartModel::AxisById(std::uint32_t id) const {
  for (const Axis &axis : axes) {
    if (axis.id == id) return &axis;
  }
  return nullptr;
}

Axis *ChartModel::AxisById(std::uint32_t id) {
  return const_cast<Axis *>(static_cast<const ChartModel &>(*this).AxisById(id));
}

Series &AppendSeries(ChartModel &chart, Series series) {
  if (chart.groups.empty()) throw std::logic_error("a chart without groups takes no series");
  std::uint32_t next_index = 0, next_order = 0;
  for (const ChartGroup &group : chart.groups) {
    for (const Series &other : group.series) {
      if (other.index) next_index = std::max(next_index, *other.index + 1);
      if (other.order) next_order = std::max(next_order, *other.order + 1);
    }
  }
  series.index = next_index;
  series.order = next_order;
  return chart.groups.front().series.emplace_back(std::move(series));
}

ConstAxisPair AxesOf(const ChartModel &chart, AxisGroup group) {
  const std::vector<std::uint32_t> *primary = nullptr, *chosen = nullptr;
  for (const ChartGroup &chart_group : chart.groups) {
    const auto &ids = chart_group.axis_ids;
    if (ids.empty()) continue;
    if (!primary) primary = &ids;
    if ((group == AxisGroup::Primary && ids == *primary) ||
        (group == AxisGroup::Secondary && ids != *primary)) {
      chosen = &ids;
      break;
    }
  }
  ConstAxisPair pair;
  if (!chosen) return pair;
  for (const std::uint32_t id : *chosen) {
    const Axis *axis = chart.AxisById(id);
    if (!pair.category && axis &&
        (axis->kind == AxisKind::Category || axis->kind == AxisKind::Date)) {
      pair.category = axis;
    }
  }
  // A scatter or bubble chart has two value axes: its first is the X (category) axis.
  if (!pair.category && !chosen->empty()) {
    const Axis *first = chart.AxisById(chosen->front());
    if (first && first->kind == AxisKind::Value) pair.category = first;
  }
  for (const std::uint32_t id : *chosen) {
    const Axis *axis = chart.AxisById(id);
    if (!pair.value && axis && axis->kind == AxisKind::Value && axis != pair.category) {
      pair.value = axis;
    }
  }
  return pair;
}

AxisPair AxesOf(ChartModel &chart, AxisGroup group) {
  const ConstAxisPair pair = AxesOf(static_cast<const ChartModel &>(chart), group);
  return {const_cast<Axis *>(pair.category), const_cast<Axis *>(pair.value)};
}

const Axis *CrossingAxis(const ChartModel &chart, const Axis &axis) {
  return chart.AxisById(axis.cross_axis_id);
}

Axis *CrossingAxis(ChartModel &chart, const Axis &axis) {
  return chart.AxisById(axis.cross_axis_id);
}

} // namespace trevallo::workbook::chart
