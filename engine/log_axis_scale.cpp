#include "log_axis_scale.h"

#include <cmath>

namespace trevallo {

namespace {

// Beyond any exponent of a finite double's power of a base of 2 or more.
constexpr double kExponentLimit = 1100;

// The exponent k of the largest power base^k at or below `value` (value > 0), or nullopt for a
// base so close to 1 that no such exponent is a small integer. The logarithm gives it but for
// rounding (log(1000) / log(10) falls just below 3); the powers themselves decide.
std::optional<int> FloorExponent(double value, double base) {
  const double estimate = std::floor(std::log(value) / std::log(base));
  if (!(std::fabs(estimate) < kExponentLimit)) return std::nullopt;
  int k = static_cast<int>(estimate);
  while (k > -kExponentLimit && std::pow(base, k) > value)
    --k;
  while (k < kExponentLimit && std::pow(base, k + 1) <= value)
    ++k;
  return k;
}

} // namespace

std::optional<LogAxisBounds> ComputeLogAxisBounds(double maximum, double minimum, double base) {
  if (!(minimum > 0) || !(maximum >= minimum) || !std::isfinite(maximum) || !(base > 1) ||
      !std::isfinite(base)) {
    return std::nullopt;
  }
  const auto low = FloorExponent(minimum, base);
  auto high = FloorExponent(maximum, base);
  if (!low || !high) return std::nullopt;
  if (std::pow(base, *high) < maximum || *high == *low) ++*high;
  const LogAxisBounds bounds{std::pow(base, *low), std::pow(base, *high)};
  if (!(bounds.minimum > 0) || !std::isfinite(bounds.maximum)) return std::nullopt;
  return bounds;
}

} // namespace trevallo
