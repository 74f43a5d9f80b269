// A chart's settings in the terms of Excel's object model, as a run's results are checked:
// the axes' properties as Excel reports them (crossing stated on the axis crossed, time units as
// XlTimeUnit codes), read from the chart model.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "workbook/chart/chart_model.h"

namespace trevallo::workbook {

struct SeriesState {
  std::string name;           // literal name, or empty
  std::string name_reference; // "'EX1'!$B$1", or empty
  std::string categories;     // reference of the X values, or empty
  std::string values;         // reference of the Y values, or empty
};

// One axis in the application's model. Unset optionals are left to the application (auto).
// `crosses`, `crosses_at` and `between_categories` say where the other axis crosses this one,
// as the properties of that name do.
struct AxisState {
  bool present = false;   // the axis exists and is not deleted
  bool date_axis = false; // a time-scale category axis
  std::optional<double> minimum;
  std::optional<double> maximum;
  std::optional<double> major_unit;
  std::optional<double> minor_unit;
  std::optional<int> major_time_unit; // XlTimeUnit: 0 days, 1 months, 2 years
  std::optional<int> minor_time_unit;
  std::optional<int> base_time_unit; // unset: automatic
  std::string crosses;               // "autoZero", "min", "max", or empty when crosses_at is set
  std::optional<double> crosses_at;
  bool reverse_order = false;
  bool between_categories = false; // the crossing value axis crosses between categories
  bool log_scale = false;
  std::string display_unit; // "thousands", …, "custom"; empty for none
  std::string title;
};

struct ChartState {
  std::string title;
  bool has_legend = false;
  std::vector<SeriesState> series; // every series of the chart, in plot order
  AxisState category_axis;         // primary group
  AxisState value_axis;
};

ChartState ChartStateOf(const chart::ChartModel &chart);

} // namespace trevallo::workbook
