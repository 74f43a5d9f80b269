#include "log_axis_scale.h"

#include <cmath>

namespace trevallo {

namespace {

// The exponent k of the largest power base^k at or below `value` (value > 0). The logarithm gives
// it but for rounding (log10(1000) may fall just below 3); the powers themselves decide.
int FloorExponent(double value, double base) {
  int k = static_cast<int>(std::floor(std::log(value) / std::log(base)));
  while (k > -1100 && std::pow(base, k) > value)
    --k;
  while (k < 1100 && std::pow(base, k + 1) <= value)
    ++k;
  return k;
}

} // namespace

std::optional<LogAxisBounds> ComputeLogAxisBounds(double maximum, double minimum, double base) {
  if (!(minimum > 0) || !(maximum >= minimum) || !std::isfinite(maximum) || !(base > 1) ||
      !std::isfinite(base)) {
    return std::nullopt;
  }
  const int low = FloorExponent(minimum, base);
  int high = FloorExponent(maximum, base);
  if (std::pow(base, high) < maximum || high == low) ++high;
  const LogAxisBounds bounds{std::pow(base, low), std::pow(base, high)};
  if (!(bounds.minimum > 0) || !std::isfinite(bounds.maximum)) return std::nullopt;
  return bounds;
}

} // namespace trevallo
