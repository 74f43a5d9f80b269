#include "log_axis_scale.h"

#include <charconv>
#include <cmath>
#include <string>

#include "axis_scale.h"

namespace trevallo {

namespace {

// base^k as the number its text names: the texts are what the application is given, and a
// pow() that is not correctly rounded (MinGW's) would put 10^-3 beside 0.001 instead of on it.
double Power(double base, int k) {
  const std::string text = FormatGeneralNumber(std::pow(base, k));
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : std::pow(base, k);
}

// Beyond any exponent of a finite double's power of a base of 2 or more.
constexpr double kExponentLimit = 1100;

// The exponent k of the largest power base^k at or below `value` (value > 0), or nullopt for a
// base so close to 1 that no such exponent is a small integer. The logarithm gives it but for
// rounding (log(1000) / log(10) falls just below 3); the powers themselves decide.
std::optional<int> FloorExponent(double value, double base) {
  const double estimate = std::floor(std::log(value) / std::log(base));
  if (!(std::fabs(estimate) < kExponentLimit)) return std::nullopt;
  int k = static_cast<int>(estimate);
  while (k > -kExponentLimit && Power(base, k) > value)
    --k;
  while (k < kExponentLimit && Power(base, k + 1) <= value)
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
  if (Power(base, *high) < maximum || *high == *low) ++*high;
  const LogAxisBounds bounds{Power(base, *low), Power(base, *high)};
  if (!(bounds.minimum > 0) || !std::isfinite(bounds.maximum)) return std::nullopt;
  return bounds;
}

} // namespace trevallo
