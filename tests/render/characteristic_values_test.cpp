#include "render/characteristic_values.h"

#include <gtest/gtest.h>

#include "render/chart_report_writer.h"

namespace trevallo::render {
namespace {

TEST(CharacteristicValues, SkipBlanksAndTextsAndKeepTheFirstExtremes) {
  // A blank, a text ("缺测") and the same minimum again, whose first date stays.
  const std::vector<Reading> readings = {
      {"2000-01-01", std::nullopt}, {"2000-02-01", -1.5},        {"2000-03-01", std::nullopt},
      {"2000-04-01", 4.25},         {"2000-05-01", -1.5},        {"2000-06-01", 4.25},
      {"2000-07-01", 0.5},          {"2000-08-01", std::nullopt}};
  const CharacteristicValues values = ComputeCharacteristicValues("EX1", readings);
  EXPECT_EQ(values.count, 5u);
  ASSERT_TRUE(values.maximum && values.minimum && values.first && values.last && values.range &&
              values.mean);
  EXPECT_EQ(values.maximum->date, "2000-04-01");
  EXPECT_DOUBLE_EQ(values.maximum->value, 4.25);
  EXPECT_EQ(values.minimum->date, "2000-02-01");
  EXPECT_DOUBLE_EQ(*values.range, 5.75);
  EXPECT_DOUBLE_EQ(*values.mean, (-1.5 + 4.25 - 1.5 + 4.25 + 0.5) / 5);
  EXPECT_EQ(values.first->date, "2000-02-01");
  EXPECT_EQ(values.last->date, "2000-07-01");
  EXPECT_EQ(values.decimals, 2);
  EXPECT_EQ(
      CharacteristicValueRow(values),
      (std::vector<std::string>{"EX1", "5", "4.25", "2000-04-01", "-1.50", "2000-02-01", "5.75",
                                "1.200", "-1.50", "2000-02-01", "0.50", "2000-07-01"}));
}

TEST(CharacteristicValues, PointWithoutNumbersShowsDashes) {
  const CharacteristicValues values =
      ComputeCharacteristicValues("空", {{"2000-01-01", std::nullopt}});
  EXPECT_EQ(values.count, 0u);
  EXPECT_FALSE(values.maximum || values.minimum || values.range || values.mean || values.first ||
               values.last);
  const std::vector<std::string> row = CharacteristicValueRow(values);
  ASSERT_EQ(row.size(), CharacteristicValueHeads().size());
  EXPECT_EQ(row[1], "0");
  for (std::size_t i = 2; i < row.size(); ++i)
    EXPECT_EQ(row[i], "—") << CharacteristicValueHeads()[i];
}

} // namespace
} // namespace trevallo::render
