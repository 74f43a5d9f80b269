// The fonts a text is set in when the machine lacks the chart's: one of its kind, Latin and
// Chinese, and the replacement named; the chart's own family when the machine has it.
#include "render/font_choice.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace trevallo::render {
namespace {

// A machine of the set-up's fonts, with or without a Chinese Song face.
std::function<bool(const std::string &)> Machine(std::set<std::string> families) {
  return [families](const std::string &family) { return families.count(family) > 0; };
}

const std::set<std::string> kSetUp{"DejaVu Sans", "DejaVu Serif", "Nimbus Roman", "Nimbus Sans",
                                   "WenQuanYi Micro Hei"};

struct ChoiceCase {
  const char *name;
  std::string family;
  std::set<std::string> installed;
  std::vector<std::string> first; // the families chosen first, in order
  std::string substitution;
};

class ChooseFontsTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ChooseFontsTest, TakesOneOfTheSameKind) {
  const ChoiceCase &c = GetParam();
  const FontChoice choice = ChooseFonts(c.family, Machine(c.installed));
  ASSERT_GE(choice.families.size(), c.first.size());
  EXPECT_EQ(
      std::vector<std::string>(choice.families.begin(), choice.families.begin() + c.first.size()),
      c.first);
  EXPECT_EQ(choice.substitution, c.substitution);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseFontsTest,
    testing::Values(ChoiceCase{"SongWithoutASongFace",
                               "宋体",
                               kSetUp,
                               {"宋体", "Nimbus Roman", "WenQuanYi Micro Hei"},
                               "字体“宋体”（以“Nimbus Roman”、“WenQuanYi Micro Hei”代替）"},
                    ChoiceCase{"SongWithASongFace",
                               "SimSun",
                               {"Nimbus Roman", "AR PL UMing CN", "WenQuanYi Micro Hei"},
                               {"SimSun", "Nimbus Roman", "AR PL UMing CN"},
                               "字体“SimSun”（以“Nimbus Roman”、“AR PL UMing CN”代替）"},
                    ChoiceCase{"HeiIsASans",
                               "黑体",
                               kSetUp,
                               {"黑体", "Nimbus Sans", "WenQuanYi Micro Hei"},
                               "字体“黑体”（以“Nimbus Sans”、“WenQuanYi Micro Hei”代替）"},
                    ChoiceCase{"YaHeiIsASans",
                               "微软雅黑",
                               kSetUp,
                               {"微软雅黑", "Nimbus Sans"},
                               "字体“微软雅黑”（以“Nimbus Sans”、“WenQuanYi Micro Hei”代替）"},
                    // A Latin family's metric twin first where the machine has it, without a word:
                    // the text takes the same room.
                    ChoiceCase{"TimesByItsTwin",
                               "Times New Roman",
                               {"Liberation Serif", "Nimbus Roman", "WenQuanYi Micro Hei"},
                               {"Times New Roman", "Liberation Serif"},
                               ""},
                    ChoiceCase{"ArialByItsURWTwin", "Arial", kSetUp, {"Arial", "Nimbus Sans"}, ""},
                    ChoiceCase{"GeorgiaHasNoTwin",
                               "Georgia",
                               kSetUp,
                               {"Georgia", "Nimbus Roman"},
                               "字体“Georgia”（以“Nimbus Roman”、“WenQuanYi Micro Hei”代替）"},
                    ChoiceCase{"InstalledIsItself", "DejaVu Serif", kSetUp, {"DejaVu Serif"}, ""},
                    ChoiceCase{"TheDefaultWithoutAWord", "", kSetUp, {"Nimbus Sans"}, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(KindOfFamily, ByTheNameOrItsWords) {
  EXPECT_EQ(KindOfFamily("宋体"), FontKind::Serif);
  EXPECT_EQ(KindOfFamily("方正书宋_GBK"), FontKind::Serif);
  EXPECT_EQ(KindOfFamily("微软雅黑"), FontKind::Sans);
  EXPECT_EQ(KindOfFamily("Courier New"), FontKind::Monospace);
  EXPECT_EQ(KindOfFamily("Noto Sans CJK SC"), FontKind::Sans);
  EXPECT_EQ(KindOfFamily("Some Font"), FontKind::Sans);
}

} // namespace
} // namespace trevallo::render
