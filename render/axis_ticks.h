// The scale of an axis and its labelled major ticks, exactly from the axis' settings: a value
// axis from its minimum to its maximum by its major unit, a date axis from its minimum at its
// major unit in calendar days, months or years, a category axis at every category; a logarithmic
// value axis at the powers of its base (its minor ticks at their multiples), its minor ticks
// otherwise at the minor unit (a fifth of the major one when automatic). Tick labels show the
// values divided by the axis' display unit. Settings left
// automatic get the spreadsheet programs' choice (see axis_ticks.cpp).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chart_drawing.h"

namespace trevallo::render {

struct AxisTick {
  double position = 0; // in the axis' units
  std::string label;
};

struct AxisScale {
  double minimum = 0;
  double maximum = 1;
  std::vector<AxisTick> ticks;       // the major ticks, in order from the minimum
  std::vector<double> minor;         // the minor ticks between and beside them
  bool reversed = false;             // drawn from the maximum to the minimum
  std::optional<double> log_base;    // logarithmic: positions by their logarithm
  std::optional<TimeUnit> base_unit; // a date axis' unit of the points' positions
  bool number_format_supported = true;
};

struct DataRange {
  double low = 0;
  double high = 0;
  double smallest_step = 0; // the least gap between successive distinct positions; 0 for none
};

// `data` is the extent of the values the axis shows; nullopt when there are none.
AxisScale LayoutValueAxis(const AxisDrawing &axis, std::optional<DataRange> data, bool date1904);
AxisScale LayoutDateAxis(const AxisDrawing &axis, std::optional<DataRange> data, bool date1904);
AxisScale LayoutCategoryAxis(const AxisDrawing &axis, std::size_t categories, bool date1904);

// The position of a point on a date axis: its date at the start of the base unit's period.
double DatePosition(double serial, std::optional<TimeUnit> base_unit, bool date1904);

// 1, 2 or 5 times a power of ten: the least such step that cuts `span` into at most `steps`.
double NiceStep(double span, int steps);

} // namespace trevallo::render
