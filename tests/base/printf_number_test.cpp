#include "base/printf_number.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

namespace trevallo {
namespace {

struct Case {
  double value;
  char conversion;
  int precision;
};

const Case kCases[] = {{1.5, 'f', 2},     {-0.004, 'f', 2}, {121.06, 'f', 2},
                       {1e300, 'f', 3},   {1.2e12, 'E', 5}, {-3.5e-10, 'E', 5},
                       {7.25e-3, 'e', 3}, {0.1, 'g', 15},   {123456789.125, 'g', 15},
                       {2.0, 'f', 0},     {1e-320, 'E', 5}, {0.5, 'f', 40}};

std::string Printf(const Case &c) {
  const char format[] = {'%', '.', '*', c.conversion, '\0'};
  std::string text(c.precision + 400, '\0');
  text.resize(static_cast<std::size_t>(
      std::snprintf(text.data(), text.size(), format, c.precision, c.value)));
  return text;
}

TEST(PrintfNumber, WritesWhatPrintfWritesInTheCLocale) {
  for (const Case &c : kCases) {
    EXPECT_EQ(PrintfNumber(c.value, c.conversion, c.precision), Printf(c))
        << c.value << " %" << c.conversion << c.precision;
  }
}

// What the program's toolkit does at its start: the user's locale for numbers too.
TEST(PrintfNumber, AndSoUnderACommaDecimalLocale) {
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  bool comma = false;
  for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "German_Germany.1252"}) {
    if (std::setlocale(LC_NUMERIC, name) &&
        std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
      comma = true;
      break;
    }
  }
  if (!comma) {
    std::setlocale(LC_NUMERIC, previous.c_str());
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  }
  EXPECT_EQ(PrintfNumber(121.06, 'f', 2), "121.06");
  EXPECT_EQ(PrintfNumber(1.2e12, 'E', 5), "1.20000E+12");
  EXPECT_EQ(PrintfNumber(0.1, 'g', 15), "0.1");
  std::setlocale(LC_NUMERIC, previous.c_str());
}

} // namespace
} // namespace trevallo
