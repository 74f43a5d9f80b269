#include "workbook/model/errors.h"

#include <gtest/gtest.h>

#include <functional>

namespace trevallo::workbook {
namespace {

TEST(WorkbookFileErrors, AreFileErrorsOfTheFamily) {
  struct Case {
    std::function<void()> fails;
    const char *what, *step;
  };
  const Case cases[] = {
      {[] { throw FileFormatError("数据.xlsx", "部件 xl/workbook.xml 无效"); },
       "无法读取文件 数据.xlsx：部件 xl/workbook.xml 无效", "read"},
      {[] { throw SaveError("结果.xlsx", "磁盘空间不足"); }, "无法保存文件 结果.xlsx：磁盘空间不足",
       "save"},
  };
  for (const Case &c : cases) {
    try {
      c.fails();
      ADD_FAILURE() << "nothing thrown";
    } catch (const FileError &e) {
      EXPECT_STREQ(e.what(), c.what);
      EXPECT_EQ(e.step(), c.step);
      const auto &own = dynamic_cast<const WorkbookFileError &>(e);
      EXPECT_EQ(e.place().file, own.path());
      EXPECT_EQ(e.cause(), own.problem());
    }
  }
}

} // namespace
} // namespace trevallo::workbook
