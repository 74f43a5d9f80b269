// The log lines of a complete run about the readings of each worksheet.
#include <gtest/gtest.h>

#include "app/run_notices.h"

namespace trevallo::app {
namespace {

TEST(ReadingNotices, OneLinePerFindingInTheWorksheetsOrder) {
  const std::vector<workbook::ReadingSurvey> surveys = {
      {"EX1", 0, 0, 12},
      {"测点 2", 2, 3, 1},
  };
  const std::vector<std::string> lines = ReadingNotices(surveys);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "工作表“EX1”：B 列有 12 个以文本存储的数字，未绘出");
  EXPECT_EQ(lines[1].rfind("工作表“测点 2”：有 2 个公式单元格没有保存计算结果", 0), 0u) << lines[1];
  EXPECT_NE(lines[1].find("打开数据文件并保存一次"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[2], "工作表“测点 2”：A 列有 3 个以文本存储的日期");
  EXPECT_EQ(lines[3], "工作表“测点 2”：B 列有 1 个以文本存储的数字，未绘出");
  EXPECT_TRUE(ReadingNotices({}).empty());
}

} // namespace
} // namespace trevallo::app
