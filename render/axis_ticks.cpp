#include "axis_ticks.h"

#include <algorithm>
#include <cmath>

#include "base/date_serial.h"
#include "number_format_text.h"

namespace trevallo::render {

namespace {

// More ticks than this is a unit no spreadsheet program accepts for the span: treated as
// automatic, so a stray setting cannot make the renderer draw millions of lines.
constexpr int kMaxTicks = 1000;
// The automatic choice aims at no more intervals than this, as the spreadsheet programs do.
constexpr int kAutomaticIntervals = 10;

double FloorTo(double value, double step) { return std::floor(value / step + 1e-9) * step; }
double CeilTo(double value, double step) { return std::ceil(value / step - 1e-9) * step; }

void LabelTicks(AxisScale &scale, const AxisDrawing &axis, bool date1904) {
  NumberFormatText format(axis.number_format, date1904);
  scale.number_format_supported = format.supported();
  const double unit = axis.display_unit > 0 ? axis.display_unit : 1;
  for (AxisTick &tick : scale.ticks)
    tick.label = format.Format(unit == 1 ? tick.position : tick.position / unit);
  scale.reversed = axis.reversed;
}

// Minor ticks every `unit` from the minimum, where no major tick lies.
void PlaceMinorTicks(AxisScale &scale, double unit) {
  if (!(unit > 0) || (scale.maximum - scale.minimum) / unit > kMaxTicks) return;
  for (int k = 1; k <= kMaxTicks; ++k) {
    const double position = scale.minimum + k * unit;
    if (position > scale.maximum - 1e-9 * unit) break;
    const bool on_major =
        std::any_of(scale.ticks.begin(), scale.ticks.end(), [&](const AxisTick &t) {
          return std::fabs(t.position - position) < 1e-6 * unit;
        });
    if (!on_major) scale.minor.push_back(position);
  }
}

// The logarithmic scale: from the power of the base at or below the least positive value to the
// one at or above the greatest (a stated positive bound kept), ticks at every power (or every
// n-th, for a major unit of the base to the n), minor ticks at the multiples between.
AxisScale LayoutLogAxis(const AxisDrawing &axis, std::optional<DataRange> data, bool date1904) {
  const double base = *axis.log_base > 1 ? *axis.log_base : 10;
  const auto exponent = [&](double value) { return std::log(value) / std::log(base); };
  double low = data && data->low > 0 ? data->low : 1;
  double high = data && data->high > 0 ? data->high : base;
  if (axis.minimum && *axis.minimum > 0) low = *axis.minimum;
  if (axis.maximum && *axis.maximum > 0) high = *axis.maximum;
  if (high < low) high = low;
  double lower =
      axis.minimum && *axis.minimum > 0 ? low : std::pow(base, std::floor(exponent(low) + 1e-9));
  double upper =
      axis.maximum && *axis.maximum > 0 ? high : std::pow(base, std::ceil(exponent(high) - 1e-9));
  if (upper <= lower) upper = lower * base;
  AxisScale scale;
  scale.minimum = lower;
  scale.maximum = upper;
  scale.log_base = base;
  const int step = axis.major_unit && *axis.major_unit > 1
                       ? std::max(1, static_cast<int>(std::lround(exponent(*axis.major_unit))))
                       : 1;
  const int first = static_cast<int>(std::ceil(exponent(lower) - 1e-9));
  const int last = static_cast<int>(std::floor(exponent(upper) + 1e-9));
  for (int k = first; k <= last && scale.ticks.size() < kMaxTicks; k += step)
    scale.ticks.push_back({std::pow(base, k), {}});
  for (int k = first - 1; k <= last && scale.minor.size() < kMaxTicks; ++k) {
    for (int m = 2; m < base && m < 100; ++m) {
      const double position = m * std::pow(base, k);
      if (position > lower && position < upper) scale.minor.push_back(position);
    }
  }
  LabelTicks(scale, axis, date1904);
  return scale;
}

} // namespace

double NiceStep(double span, int steps) {
  if (!(span > 0) || !std::isfinite(span)) return 1;
  const double rough = span / steps;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double factor : {1.0, 2.0, 5.0, 10.0}) {
    if (factor * power >= rough * (1 - 1e-12)) return factor * power;
  }
  return 10 * power;
}

// The automatic value scale, after Microsoft's account of Excel's rule (KB 214075):
//  - the maximum is the largest value plus 5 % of the values' span, rounded up to the major unit;
//    when every value is negative and the span is at least a sixth of the smallest value's size,
//    it is 0;
//  - the minimum is 0 when no value is negative and the span is at least a sixth of the largest
//    value; otherwise the smallest value less half the span (positive values, not below 0) or
//    less 5 % of the span (negative values), rounded down to the major unit;
//  - the major unit is 1, 2 or 5 times a power of ten, the least that cuts the span into at most
//    ten intervals;
//  - one value alone spans from 0 to it (1 for a zero); no values at all give 0 to 1.
// A minimum, maximum or unit the chart states is kept, and the others are chosen around it.
AxisScale LayoutValueAxis(const AxisDrawing &axis, std::optional<DataRange> data, bool date1904) {
  if (axis.log_base) return LayoutLogAxis(axis, data, date1904);
  double low = data ? data->low : 0, high = data ? data->high : 1;
  if (axis.minimum) low = std::min(*axis.minimum, axis.maximum ? *axis.maximum : *axis.minimum);
  if (axis.maximum) high = std::max(*axis.maximum, low);
  if (low == high) {
    if (low > 0)
      low = 0;
    else if (low < 0)
      high = 0;
    else
      high = 1;
  }
  const double span = high - low;
  double lower = low, upper = high;
  if (!axis.minimum) {
    if (low >= 0)
      lower = (high == 0 || span / high >= 1.0 / 6) ? 0 : std::max(0.0, low - span / 2);
    else
      lower = low - 0.05 * span;
  }
  if (!axis.maximum) {
    if (high <= 0)
      upper = (low == 0 || span / -low >= 1.0 / 6) ? 0 : std::min(0.0, high + span / 2);
    else
      upper = high + 0.05 * span;
  }
  double unit = axis.major_unit.value_or(0);
  const bool unit_usable = unit > 0 && std::isfinite(unit) && (upper - lower) / unit <= kMaxTicks;
  if (!unit_usable) unit = NiceStep(upper - lower, kAutomaticIntervals);
  if (!axis.minimum) lower = FloorTo(lower, unit);
  if (!axis.maximum) upper = CeilTo(upper, unit);
  if (upper <= lower) upper = lower + unit;

  AxisScale scale;
  scale.minimum = lower;
  scale.maximum = upper;
  // Each tick is the minimum plus a whole number of units (no running sum, so no drift).
  for (int k = 0; k <= kMaxTicks; ++k) {
    const double position = lower + k * unit;
    if (position > upper + 1e-9 * unit) break;
    scale.ticks.push_back({position, {}});
  }
  const double minor = axis.minor_unit.value_or(unit / 5);
  PlaceMinorTicks(scale, minor > 0 && std::isfinite(minor) ? minor : unit / 5);
  LabelTicks(scale, axis, date1904);
  return scale;
}

double DatePosition(double serial, std::optional<TimeUnit> base_unit, bool date1904) {
  if (!base_unit || *base_unit == TimeUnit::Days) return std::floor(serial);
  CivilDate date = DateOfSerial(serial, date1904);
  date.day = 1;
  if (*base_unit == TimeUnit::Years) date.month = 1;
  return SerialOfDate(date, date1904);
}

// The automatic date scale, as the spreadsheet programs choose it:
//  - the base unit is months when the points lie at least 28 days apart and years when they lie
//    at least 365 days apart, days otherwise (the least gap between successive dates decides);
//  - the minimum and maximum are the first and last point's dates in the base unit;
//  - the major unit is the least of 1, 2, 7 or 14 days, 1, 2, 3 or 6 months, or 1, 2 or 5 times
//    a power of ten years, not finer than the base unit, that cuts the span into at most ten
//    intervals.
AxisScale LayoutDateAxis(const AxisDrawing &axis, std::optional<DataRange> data, bool date1904) {
  AxisScale scale;
  TimeUnit base = TimeUnit::Days;
  if (axis.base_time_unit) {
    base = *axis.base_time_unit;
  } else if (data && data->smallest_step >= 365) {
    base = TimeUnit::Years;
  } else if (data && data->smallest_step >= 28) {
    base = TimeUnit::Months;
  }
  scale.base_unit = base;
  double low = axis.minimum ? std::floor(*axis.minimum)
                            : (data ? DatePosition(data->low, base, date1904) : 0);
  double high = axis.maximum ? std::floor(*axis.maximum)
                             : (data ? DatePosition(data->high, base, date1904) : low + 1);
  if (high < low) high = low;
  if (high == low) high = low + 1;
  scale.minimum = low;
  scale.maximum = high;

  TimeUnit unit_kind = axis.major_time_unit.value_or(base);
  double unit = axis.major_unit.value_or(0);
  auto intervals = [&](TimeUnit kind, double step) {
    const double days = kind == TimeUnit::Days     ? step
                        : kind == TimeUnit::Months ? step * 30.44
                                                   : step * 365.25;
    return (high - low) / days;
  };
  if (!(unit >= 1) || !std::isfinite(unit) || intervals(unit_kind, std::round(unit)) > kMaxTicks) {
    struct Choice {
      TimeUnit kind;
      double step;
    };
    static const Choice choices[] = {
        {TimeUnit::Days, 1},   {TimeUnit::Days, 2},   {TimeUnit::Days, 7},
        {TimeUnit::Days, 14},  {TimeUnit::Months, 1}, {TimeUnit::Months, 2},
        {TimeUnit::Months, 3}, {TimeUnit::Months, 6}, {TimeUnit::Years, 1}};
    bool chosen = false;
    for (const Choice &choice : choices) {
      if (static_cast<int>(choice.kind) < static_cast<int>(base)) continue;
      if (axis.major_time_unit && choice.kind != *axis.major_time_unit) continue;
      if (intervals(choice.kind, choice.step) <= kAutomaticIntervals) {
        unit_kind = choice.kind;
        unit = choice.step;
        chosen = true;
        break;
      }
    }
    if (!chosen) {
      unit_kind = axis.major_time_unit.value_or(TimeUnit::Years);
      const double years = (high - low) / 365.25;
      unit = unit_kind == TimeUnit::Years ? std::max(1.0, NiceStep(years, kAutomaticIntervals))
             : unit_kind == TimeUnit::Months
                 ? std::max(1.0, NiceStep(years * 12, kAutomaticIntervals))
                 : std::max(1.0, NiceStep(high - low, kAutomaticIntervals));
    }
  }
  const long step = std::max(1L, std::lround(unit));
  const CivilDate first = DateOfSerial(low, date1904);
  for (long k = 0; k <= kMaxTicks; ++k) {
    double position;
    if (unit_kind == TimeUnit::Days)
      position = low + static_cast<double>(k * step);
    else
      position = SerialOfDate(AddMonths(first, k * step * (unit_kind == TimeUnit::Years ? 12 : 1)),
                              date1904);
    if (position > high) break;
    scale.ticks.push_back({position, {}});
  }
  LabelTicks(scale, axis, date1904);
  return scale;
}

AxisScale LayoutCategoryAxis(const AxisDrawing &axis, std::size_t categories, bool date1904) {
  AxisScale scale;
  const std::size_t count = std::max<std::size_t>(categories, 1);
  // Between the marks the categories take a slot each; on them the first and last lie at the ends.
  const bool on_marks = !axis.between_categories && count > 1;
  scale.minimum = on_marks ? 1 : 0.5;
  scale.maximum = static_cast<double>(count) + (on_marks ? 0 : 0.5);
  NumberFormatText format(axis.number_format, date1904);
  scale.number_format_supported = format.supported();
  for (std::size_t i = 0; i < count; ++i) {
    std::string label =
        i < axis.category_labels.size() ? axis.category_labels[i] : std::to_string(i + 1);
    scale.ticks.push_back({static_cast<double>(i + 1), label});
  }
  scale.reversed = axis.reversed;
  return scale;
}

} // namespace trevallo::render
