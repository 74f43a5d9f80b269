#include "characteristic_values.h"

#include <cmath>

namespace trevallo::render {

namespace {

int DecimalsOf(double value) {
  for (int decimals = 0; decimals < 6; ++decimals) {
    const double scaled = value * std::pow(10.0, decimals);
    if (std::fabs(scaled - std::round(scaled)) <= 1e-9 * std::max(1.0, std::fabs(scaled)))
      return decimals;
  }
  return 6;
}

} // namespace

CharacteristicValues ComputeCharacteristicValues(const std::string &point,
                                                 const std::vector<Reading> &readings) {
  CharacteristicValues values;
  values.point = point;
  // Compensated (Kahan) summation: 8000 readings of a few hundred keep every digit shown.
  double sum = 0, compensation = 0;
  for (const Reading &reading : readings) {
    if (!reading.value || !std::isfinite(*reading.value)) continue;
    const double value = *reading.value;
    ++values.count;
    const double y = value - compensation;
    const double t = sum + y;
    compensation = (t - sum) - y;
    sum = t;
    values.decimals = std::max(values.decimals, DecimalsOf(value));
    if (!values.maximum || value > values.maximum->value)
      values.maximum = ValueAtDate{value, reading.date};
    if (!values.minimum || value < values.minimum->value)
      values.minimum = ValueAtDate{value, reading.date};
    if (!values.first) values.first = ValueAtDate{value, reading.date};
    values.last = ValueAtDate{value, reading.date};
  }
  if (values.count > 0) {
    values.range = values.maximum->value - values.minimum->value;
    values.mean = sum / static_cast<double>(values.count);
  }
  return values;
}

} // namespace trevallo::render
