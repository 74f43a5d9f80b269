#include "engine/log_axis_scale.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/axis_scale.h"

namespace trevallo {
namespace {

struct LogCase {
  double maximum, minimum, base;
  std::optional<LogAxisBounds> expected;
};

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Powers of the base around the data, the data's own powers included; no bounds for data an axis
// of that base cannot show, or for no base at all.
TEST(LogAxisScale, EnclosesTheDataInPowersOfTheBase) {
  const LogCase cases[] = {
      {136.5, 121, 10, LogAxisBounds{100, 1000}},
      {1000, 1, 10, LogAxisBounds{1, 1000}},        // powers themselves are bounds
      {5000, 1000, 10, LogAxisBounds{1000, 10000}}, // log(1000) / log(10) falls short of 3
      {0.005, 0.001, 10, LogAxisBounds{0.001, 0.01}},
      {100, 100, 10, LogAxisBounds{100, 1000}}, // flat data: one power up
      {0.05, 0.002, 10, LogAxisBounds{0.001, 0.1}},
      {9, 3, 2, LogAxisBounds{2, 16}},
      {1e308, 1, 10, LogAxisBounds{1, 1e308}},
      {1.7e308, 1, 10, std::nullopt}, // the next power is beyond the doubles
      {12, 0, 10, std::nullopt},      // 0 cannot stand on the axis
      {-2, -4.25, 10, std::nullopt},
      {5, 1, 1, std::nullopt}, // no base
      {5, 1, 0.5, std::nullopt},
      {5, 0.5, 1.0000001, std::nullopt}, // powers too fine to count
      {kInfinity, 1, 10, std::nullopt},
  };
  for (const LogCase &c : cases) {
    SCOPED_TRACE(FormatGeneralNumber(c.maximum) + " " + FormatGeneralNumber(c.minimum) + " base " +
                 FormatGeneralNumber(c.base));
    const auto bounds = ComputeLogAxisBounds(c.maximum, c.minimum, c.base);
    ASSERT_EQ(bounds.has_value(), c.expected.has_value());
    if (!bounds) continue;
    EXPECT_EQ(bounds->minimum, c.expected->minimum);
    EXPECT_EQ(bounds->maximum, c.expected->maximum);
  }
}

} // namespace
} // namespace trevallo
