#include "base/system_reason.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace trevallo {
namespace {

bool HasLatinLetter(const std::string &text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// Every error a save or an open can meet is told in the user's words, none in the system's.
TEST(SystemReason, EveryErrorOfASaveInChinese) {
  const struct {
    int error;
    const char *reason;
  } cases[] = {
      {ENAMETOOLONG, "文件名或路径过长"},
      {ENOSPC, "磁盘空间不足"},
      {EACCES, "没有在该文件夹中写入的权限"},
      {EPERM, "没有在该文件夹中写入的权限"},
      {EROFS, "文件系统是只读的"},
      {ENOENT, "文件夹不存在"},
      {ENOTDIR, "路径中有一段不是文件夹"},
      {EMFILE, "打开的文件过多"},
      {ENFILE, "打开的文件过多"},
      {EISDIR, "文件夹"},
      {EIO, "磁盘读写出错"},
      {EXDEV, "跨磁盘"},
  };
  for (const auto &c : cases) {
    const std::string reason = SystemReason(c.error);
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.error << ": " << reason;
    EXPECT_FALSE(HasLatinLetter(reason)) << c.error << ": " << reason;
  }
}

TEST(SystemReason, AnUnknownErrorNamesItsNumber) {
  EXPECT_EQ(SystemReason(99999), "系统错误 99999");
  EXPECT_EQ(SystemReason(std::error_code(99998, std::generic_category())), "系统错误 99998");
}

TEST(SystemReason, AnErrorCodeOfEitherCategory) {
  EXPECT_EQ(SystemReason(std::make_error_code(std::errc::no_space_on_device)),
            SystemReason(ENOSPC));
#ifndef _WIN32
  EXPECT_EQ(SystemReason(std::error_code(ENAMETOOLONG, std::system_category())),
            SystemReason(ENAMETOOLONG));
#endif
}

} // namespace
} // namespace trevallo
