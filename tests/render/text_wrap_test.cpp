// Titles broken into lines that fit: at spaces, between Chinese characters, inside a word only
// when it alone is too wide; the text's own breaks kept. Measured here as one unit a character.
#include "render/text_wrap.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace trevallo::render {
namespace {

// Characters, not bytes: a Chinese character is as wide as a letter.
double Characters(std::string_view text) {
  double count = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++count;
  return count;
}

struct WrapCase {
  const char *name;
  std::string text;
  double width;
  std::vector<std::string> lines;
};

class WrapTextTest : public testing::TestWithParam<WrapCase> {};

TEST_P(WrapTextTest, BreaksWhereALineMay) {
  const WrapCase &c = GetParam();
  EXPECT_EQ(WrapText(c.text, c.width, Characters), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrapTextTest,
    testing::Values(WrapCase{"FitsAsItIs", "Settlement", 20, {"Settlement"}},
                    WrapCase{"AtASpace", "Settlement of point", 13, {"Settlement of", "point"}},
                    WrapCase{"BetweenChineseCharacters",
                             "图6-1测点扬压力过程线",
                             8,
                             {"图6-1测点扬压", "力过程线"}},
                    WrapCase{"SpacesAfterANumber",
                             "图6-1   EX1测点扬压力过程线",
                             8,
                             {"图6-1", "EX1测点扬压力", "过程线"}},
                    WrapCase{"TheTextsOwnBreaks", "上\n下", 10, {"上", "下"}},
                    WrapCase{"AWordTooWideAlone", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
                    WrapCase{"Empty", "", 4, {""}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace trevallo::render
