#include "base/file_path.h"

#include <gtest/gtest.h>

#include <string>

namespace trevallo {
namespace {

// The names a picture of a chart sheet can get that Windows refuses, each with its reason, and
// their near neighbours that it takes.
TEST(WindowsFileNameProblem, RefusesWhatWindowsRefusesAndTakesTheRest) {
  const struct {
    const char *name;
    const char *problem; // empty: taken
  } cases[] = {
      {"CON.png", "“CON”是 Windows 的设备名，不能作文件名"},
      {"con", "“CON”是 Windows 的设备名，不能作文件名"},
      {"Nul.tar.gz", "“NUL”是 Windows 的设备名，不能作文件名"},
      {"AUX .png", "“AUX”是 Windows 的设备名，不能作文件名"},
      {"com1.png", "“COM1”是 Windows 的设备名，不能作文件名"},
      {"LPT9.pdf", "“LPT9”是 Windows 的设备名，不能作文件名"},
      {"a:b图.png", "Windows 的文件名不能含有字符 :"},
      {"a<b.png", "Windows 的文件名不能含有字符 <"},
      {"a\"b.png", "Windows 的文件名不能含有字符 \""},
      {"a|b.png", "Windows 的文件名不能含有字符 |"},
      {"a?.png", "Windows 的文件名不能含有字符 ?"},
      {"a*.png", "Windows 的文件名不能含有字符 *"},
      {"a\\b.png", "Windows 的文件名不能含有字符 \\"},
      {"a\tb.png", "文件名含有控制字符"},
      {"点.", "Windows 的文件名不能以点或空格结尾"},
      {"点 ", "Windows 的文件名不能以点或空格结尾"},
      {"", "文件名为空"},
      {"CON图.png", ""},
      {"CONSOLE.png", ""},
      {"COM10.png", ""},
      {"COM0.png", ""},
      {"LPT.png", ""},
      {"a.b.png", ""},
      {"测点 EX1图.png", ""},
      {".hidden.png.tmp", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const auto problem = WindowsFileNameProblem(c.name);
    EXPECT_EQ(problem.value_or(""), c.problem);
  }
}

} // namespace
} // namespace trevallo
