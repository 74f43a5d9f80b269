// The value-axis bounds of a logarithmic axis, chosen from the largest and smallest value it
// shows.
//
// The linear scale (axis_scale.h) cannot stand on a logarithmic axis: its minimum may be 0 or
// below, which such an axis cannot show, and its major unit is a difference where the axis steps
// by a factor. So a logarithmic axis keeps its direction and base and gets the powers of its base
// that enclose the data; its major unit is left to the application (one power of the base).
#pragma once

#include <optional>

namespace trevallo {

struct LogAxisBounds {
  double minimum; // the largest power of the base at or below the data minimum
  double maximum; // the smallest power of the base at or above the data maximum, above minimum
};

// Nullopt when the data hold a value of 0 or below (or the base is no base above 1): no bound of
// such an axis could show them, so the scale is left to the application.
std::optional<LogAxisBounds> ComputeLogAxisBounds(double maximum, double minimum, double base);

} // namespace trevallo
