#include "engine/axis_scale.h"

#include "tests/support/case_names.h"
#include <gtest/gtest.h>

namespace trevallo {
namespace {

struct ScaleCase {
  double maximum;
  double minimum;
  const char *expected;
};

class AxisScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(AxisScaleTest, GivesTheScaleText) {
  const auto &c = GetParam();
  EXPECT_EQ(ComputeAxisScale(c.maximum, c.minimum), c.expected)
      << "maximum " << c.maximum << ", minimum " << c.minimum;
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamplesAndEdges, AxisScaleTest,
    ::testing::Values(
        // Worked examples.
        ScaleCase{10, 0, "10|||0|||2.5"}, ScaleCase{5.37, 1.02, "5.37|||1.02|||1.45"},
        ScaleCase{136.5, 121, "136.51|||121|||5.17"}, ScaleCase{12, 0, "12|||0|||4"},
        ScaleCase{1.2, 0, "1.2|||0|||0.3"}, ScaleCase{1.05, 0, "1.3|||0|||0.26"},
        ScaleCase{0.1, 0, "0.1|||0|||0.02"}, ScaleCase{-1.3, -7.9, "-1.3|||-7.9|||2.2"},
        ScaleCase{0.07, 0, "0.08|||0|||0.02"}, ScaleCase{0.5, 0.5, "0.5|||0.5|||0"},
        ScaleCase{0.02, 0, "0|||0|||0"}, ScaleCase{983, 0, "983|||0|||245.75"},
        // Edges: flat data, the first non-zero steps, maxima below the data's.
        ScaleCase{0, 0, "0|||0|||0"}, ScaleCase{0.021, 0, "0.03|||0|||0.01"},
        // A minimum of negative zero (a cell holding "-0") shows no sign.
        ScaleCase{0, -0.0, "0|||0|||0"}, ScaleCase{1.2, -0.0, "1.2|||0|||0.3"},
        ScaleCase{0.042, 0, "0.04|||0|||0.01"}, ScaleCase{0.055, 0, "0.05|||0|||0.01"},
        // Wide hundredths: no overflow from 983.025 on.
        ScaleCase{983.025, 0, "983.04|||0|||327.68"}, ScaleCase{1000, 0, "1000|||0|||250"},
        ScaleCase{100000, -50000, "100000|||-50000|||50000"},
        // Exponent form for tiny minima, always with "." and "E".
        ScaleCase{1.00001e-05, 1e-05, "1E-05|||1E-05|||0"}),
    [](const auto &info) {
      return "max_" + testing::CaseName(info.param.maximum) + "_min_" +
             testing::CaseName(info.param.minimum);
    });

TEST(AxisScale, NonFiniteRangeIsAnOverflow) {
  EXPECT_THROW(ComputeAxisScale(1e308, -1e308), AxisScaleOverflow);
}

TEST(FormatGeneralNumber, FifteenSignificantDigitsNoResidue) {
  EXPECT_EQ(FormatGeneralNumber(-7.9 + 6.6000000000000005), "-1.3");
  EXPECT_EQ(FormatGeneralNumber(1.02 + 4.35), "5.37");
  EXPECT_EQ(FormatGeneralNumber(4.0), "4");
  EXPECT_EQ(FormatGeneralNumber(245.750), "245.75");
  EXPECT_EQ(FormatGeneralNumber(123456789012.5), "123456789012.5");
  EXPECT_EQ(FormatGeneralNumber(0.00001), "1E-05");
  EXPECT_EQ(FormatGeneralNumber(-0.0), "0");
}

} // namespace
} // namespace trevallo
