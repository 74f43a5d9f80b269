// The value-axis scale of a chart, chosen from the largest and smallest value it shows.
#pragma once

#include <string>

#include "base/error.h"

namespace trevallo {

// The data range is too large for the hundredths of a major unit (only for non-finite or
// astronomically large ranges).
class AxisScaleOverflow : public Error {
public:
  explicit AxisScaleOverflow(const std::string &message)
      : Error(message, "value axis scale", {}, message) {}
};

// Returns "axis maximum|||axis minimum|||major unit". The axis starts at `minimum`; the major unit
// is the range divided by 3 or 4, in whole hundredths; the maximum is 3, 4 or 5 units above.
std::string ComputeAxisScale(double maximum, double minimum);

// A double as text in general form, at most 15 significant digits, "." as decimal separator;
// zero is "0" whatever its sign.
std::string FormatGeneralNumber(double value);

} // namespace trevallo
