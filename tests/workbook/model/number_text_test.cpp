// Numbers as workbook files write them, and texts that from_chars or strtod would take for
// numbers but a workbook never writes: refused, so a cell holding one is never charted.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "workbook/model/number_text.h"

namespace trevallo::workbook {
namespace {

TEST(NumberText, ReadsDecimalsAsExcelWritesThem) {
  const struct {
    const char *text;
    double value;
  } cases[] = {
      {"0", 0},
      {"-12", -12},
      {"+12", 12},
      {"36526.375", 36526.375},
      {".5", 0.5},
      {"-.5", -0.5},
      {"1.", 1},
      {"1E+300", 1e300},
      {"1e-300", 1e-300},
      {"2.5E3", 2500},
      {" 7 ", 7},
      {"0.1", 0.1},
      {"1234567890123456789", 1234567890123456789.0},
      {"4.9406564584124654E-324", 4.9406564584124654e-324},
  };
  for (const auto &c : cases) {
    const std::optional<double> value = ParseNumberText(c.text);
    ASSERT_TRUE(value) << c.text;
    EXPECT_EQ(*value, c.value) << c.text;
  }
  const std::optional<double> negative_zero = ParseNumberText("-0");
  ASSERT_TRUE(negative_zero);
  EXPECT_TRUE(std::signbit(*negative_zero));
}

TEST(NumberText, RefusesWhatIsNoDecimal) {
  const char *const cases[] = {"",     " ",    "+-1",    "-+1",     "--1",  "++1", "nan",
                               "NaN",  "-nan", "inf",    "-inf",    "+inf", "INF", "infinity",
                               "0x10", "1e",   "1e+",    "e5",      ".",    "-",   "1.2.3",
                               "1,5",  "1 2",  "1E+400", "-1E+400", "12abc"};
  for (const char *text : cases)
    EXPECT_FALSE(ParseNumberText(text)) << text;
}

} // namespace
} // namespace trevallo::workbook
