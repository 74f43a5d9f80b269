#include "axis_scale.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace trevallo {

namespace {

// Nearest integer, a half to the even neighbour, into a wide integer: a 16-bit one would overflow
// for ranges from 983.025 up, which ordinary readings reach.
std::int64_t RoundHalfEven(double quotient) {
  // 2^62: far beyond any range a chart can show, and still exact in a double.
  constexpr double kLimit = 4611686018427387904.0;
  if (!(std::fabs(quotient) < kLimit)) {
    throw AxisScaleOverflow("数值范围过大，无法计算Y轴刻度");
  }
  double r = std::round(quotient); // halves away from zero
  if (std::fabs(quotient - std::trunc(quotient)) == 0.5) {
    r = 2.0 * std::round(quotient / 2.0);
  }
  return static_cast<std::int64_t>(r);
}

double Step(double scaled_range, double divisor) {
  return static_cast<double>(RoundHalfEven(scaled_range / divisor)) / 100.0;
}

} // namespace

std::string FormatGeneralNumber(double value) {
  // No sign is shown for zero: negative zero (a cell may hold "-0") is written "0".
  if (value == 0) value = 0;
  char buffer[64];
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  std::string text(buffer, result.ptr);
  // Exponent as Excel writes it: "1E-05", not "1e-05".
  for (char &c : text) {
    if (c == 'e') c = 'E';
  }
  return text;
}

std::string ComputeAxisScale(double maximum, double minimum) {
  const double range = maximum - minimum;
  const double scaled = range * 100.0;
  const double step3 = Step(scaled, 3.0);
  const double step4 = Step(scaled, 4.0);
  const int count3 = step3 * 3.0 < range ? 4 : 3;
  const int count4 = step4 * 4.0 < range ? 5 : 4;
  const double span3 = step3 * count3;
  const double span4 = step4 * count4;
  const bool four = span3 > span4;
  const double step = four ? step4 : step3;
  const int count = four ? count4 : count3;
  const double axis_maximum = minimum + step * count;
  return FormatGeneralNumber(axis_maximum) + "|||" + FormatGeneralNumber(minimum) + "|||" +
         FormatGeneralNumber(step);
}

} // namespace trevallo
