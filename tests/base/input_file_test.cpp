#include "base/input_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "base/file_path.h"

namespace trevallo {
namespace {

namespace fs = std::filesystem;
using Kind = InputFileError::Kind;

class InputFileTest : public testing::Test {
protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              PathFromUtf8("trevallo-input-测试-" + std::to_string(std::random_device()()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string In(const std::string &name) const {
    return Utf8FromPath(folder_ / PathFromUtf8(name));
  }
  fs::path folder_;
};

TEST_F(InputFileTest, AFileIsReadToItsEnd) {
  const std::string path = In("数据.xlsx");
  std::ofstream(PathFromUtf8(path), std::ios::binary) << "PK\x03\x04 rest";
  InputFile file(path);
  std::string bytes(64, '\0');
  bytes.resize(file.Read(bytes.data(), bytes.size()));
  EXPECT_EQ(bytes, "PK\x03\x04 rest");
}

TEST_F(InputFileTest, AMissingFileAndAFolderAreTold) {
  try {
    InputFile file(In("没有.xlsx"));
    FAIL() << "opened a missing file";
  } catch (const InputFileError &e) {
    EXPECT_EQ(e.kind(), Kind::kCannotOpen);
    EXPECT_EQ(e.place().file, In("没有.xlsx"));
    EXPECT_NE(std::string(e.what()).find("不存在"), std::string::npos) << e.what();
  }
  try {
    InputFile file(Utf8FromPath(folder_));
    FAIL() << "opened a folder";
  } catch (const InputFileError &e) {
    EXPECT_EQ(e.kind(), Kind::kFolder);
  }
  EXPECT_THROW(InputFile(""), InputFileError);
}

#ifndef _WIN32
// Runs `body` in a child process that the system stops after ten seconds, so that a fault that
// makes it wait for ever fails the test instead of hanging the suite. True when the child ended
// by itself with exit status 0.
bool EndsAtOnceAndPasses(const std::function<bool()> &body) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(10);
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A FIFO without a writer, and devices that read as empty or for ever, are refused at once.
TEST_F(InputFileTest, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
  const std::string fifo = In("管道.xlsx");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string &path : {fifo, std::string("/dev/null"), std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(EndsAtOnceAndPasses([&] {
      try {
        InputFile file(path);
      } catch (const InputFileError &e) {
        return e.kind() == Kind::kNotRegular && e.place().file == path &&
               std::string(e.what()) == "无法打开文件“" + path + "”：" + e.cause() &&
               e.cause().find("不是普通文件") != std::string::npos;
      }
      return false;
    }));
  }
}
#endif

} // namespace
} // namespace trevallo
