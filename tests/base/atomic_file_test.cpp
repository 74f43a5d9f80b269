#include "base/atomic_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "base/file_path.h"

namespace trevallo {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public testing::Test {
protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              PathFromUtf8("trevallo-atomic-测试-" + std::to_string(std::random_device()()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string In(const std::string &name) const {
    return Utf8FromPath(folder_ / PathFromUtf8(name));
  }
  static std::string Read(const std::string &path) {
    std::ifstream in(PathFromUtf8(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void Put(const std::string &path, const std::string &bytes) {
    std::ofstream(PathFromUtf8(path), std::ios::binary) << bytes;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder_))
      names.push_back(Utf8FromPath(entry.path().filename()));
    return names;
  }

  fs::path folder_;
};

TEST_F(AtomicFileTest, CommitReplacesTheDestinationAndLeavesNothingElse) {
  const std::string destination = In("结果.xlsx");
  Put(destination, "old");
  {
    AtomicFile file(destination);
    EXPECT_EQ(PathFromUtf8(file.temporary()).parent_path(), folder_) << "beside its destination";
    EXPECT_EQ(Utf8FromPath(PathFromUtf8(file.temporary()).filename())[0], '.') << "hidden";
    file.Write("new ");
    file.Write("bytes");
    EXPECT_EQ(Read(destination), "old") << "nothing shows before the commit";
    file.Commit();
  }
  EXPECT_EQ(Read(destination), "new bytes");
  EXPECT_EQ(Names(), std::vector<std::string>{"结果.xlsx"});
}

TEST_F(AtomicFileTest, WithoutCommitTheDestinationStaysAsItWas) {
  const std::string destination = In("a.png");
  Put(destination, "old");
  {
    AtomicFile file(destination);
    file.Write("half");
  }
  EXPECT_EQ(Read(destination), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"a.png"});
}

TEST_F(AtomicFileTest, AClosedFileIsWrittenByName) {
  const std::string destination = In("report.pdf");
  AtomicFile file(destination);
  file.Close();
  Put(file.temporary(), "by name");
  file.Commit();
  EXPECT_EQ(Read(destination), "by name");
}

TEST_F(AtomicFileTest, AMissingFolderIsToldAtCreation) {
  const std::string destination = In("no such folder/x.xlsx");
  try {
    AtomicFile file(destination);
    FAIL() << "made a file in a missing folder";
  } catch (const AtomicFileError &e) {
    EXPECT_EQ(e.step(), "create");
    EXPECT_EQ(e.place().file, destination);
    EXPECT_EQ(e.code().value(), ENOENT);
    EXPECT_EQ(std::string(e.what()), "无法写入文件 " + destination + "：文件或文件夹不存在");
  }
}

// The message is the user's words apart from the path: no system text in English.
bool OnlyThePathIsLatin(std::string what, const std::string &path) {
  const std::size_t at = what.find(path);
  if (at == std::string::npos) return false;
  what.erase(at, path.size());
  return std::none_of(what.begin(), what.end(),
                      [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

struct CreateCase {
  const char *label;
  std::string name;   // inside the test's folder
  const char *reason; // what the message must say
};

TEST_F(AtomicFileTest, WhatStopsTheCreationIsToldInChinese) {
  Put(In("a file"), "x");
  std::vector<CreateCase> cases = {
      {"a name over 255 bytes", std::string(256, 'n') + ".xlsx", "文件名或路径过长"},
      {"a missing folder", "no folder/x.xlsx", "文件夹不存在"},
#ifdef _WIN32
      {"a file where a folder should be", "a file/x.xlsx", "文件夹不存在"}, // the path is not found
#else
      {"a file where a folder should be", "a file/x.xlsx", "路径中有一段不是文件夹"},
#endif
  };
#ifndef _WIN32
  fs::create_directory(folder_ / "read-only");
  fs::permissions(folder_ / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
  // The superuser writes into any folder.
  if (::geteuid() != 0)
    cases.push_back({"a read-only folder", "read-only/x.xlsx", "没有在该文件夹中写入的权限"});
#endif
  for (const CreateCase &c : cases) {
    SCOPED_TRACE(c.label);
    const std::string destination = In(c.name);
    try {
      AtomicFile file(destination);
      ADD_FAILURE() << "made the file";
    } catch (const AtomicFileError &e) {
      const std::string what = e.what();
      EXPECT_EQ(e.step(), "create");
      EXPECT_NE(what.find(c.reason), std::string::npos) << what;
      EXPECT_TRUE(OnlyThePathIsLatin(what, destination)) << what;
    }
  }
#ifndef _WIN32
  fs::permissions(folder_ / "read-only", fs::perms::owner_all);
#endif
}

// A destination whose name the system holds is written, however long: its temporary name, which
// adds to it, is cut to fit.
TEST_F(AtomicFileTest, ANameOfTheLongestLengthIsWritten) {
  const std::string destination = In(std::string(245, 'n') + ".png");
  AtomicFile file(destination);
  file.Write("x");
  file.Commit();
  EXPECT_EQ(Read(destination), "x");
}

TEST_F(AtomicFileTest, AFailedRenameRemovesTheTemporaryFile) {
  // A folder that holds a file cannot be replaced by a file.
  const std::string destination = In("taken");
  fs::create_directory(PathFromUtf8(destination));
  Put(In("taken/inside"), "kept");
  AtomicFile file(destination);
  file.Write("x");
  try {
    file.Commit();
    FAIL() << "replaced a folder";
  } catch (const AtomicFileError &e) {
    EXPECT_EQ(e.step(), "replace");
    EXPECT_TRUE(e.code());
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"taken"});
  EXPECT_EQ(Read(In("taken/inside")), "kept");
}

TEST_F(AtomicFileTest, TwoAtOnceForOneDestinationTakeTwoNames) {
  const std::string destination = In("same");
  AtomicFile first(destination);
  AtomicFile second(destination);
  EXPECT_NE(first.temporary(), second.temporary());
}

#ifndef _WIN32
TEST_F(AtomicFileTest, TheFileHasTheModeOfANewFile) {
  const mode_t mask = ::umask(022);
  const std::string destination = In("mode");
  {
    AtomicFile file(destination);
    file.Commit();
  }
  ::umask(mask);
  struct stat status;
  ASSERT_EQ(::stat(destination.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);
}
#endif

#ifndef _WIN32
// A full disk, through the descriptor the file was made with: the device that is always full
// stands in for the temporary file.
TEST_F(AtomicFileTest, AFullDiskIsToldInChinese) {
  const std::string destination = In("full.xlsx");
  AtomicFile file(destination);
  struct stat made;
  ASSERT_EQ(::stat(file.temporary().c_str(), &made), 0);
  int descriptor = -1;
  for (int fd = 0; fd < 1024 && descriptor < 0; ++fd) {
    struct stat status;
    if (::fstat(fd, &status) == 0 && status.st_ino == made.st_ino && status.st_dev == made.st_dev)
      descriptor = fd;
  }
  ASSERT_GE(descriptor, 0) << "the file's descriptor";
  const int full = ::open("/dev/full", O_WRONLY);
  if (full < 0) GTEST_SKIP() << "no /dev/full";
  ASSERT_EQ(::dup2(full, descriptor), descriptor);
  ::close(full);
  try {
    file.Write("bytes");
    FAIL() << "wrote to a full disk";
  } catch (const AtomicFileError &e) {
    EXPECT_EQ(e.step(), "write");
    EXPECT_EQ(e.code().value(), ENOSPC);
    EXPECT_EQ(std::string(e.what()), "无法写入文件 " + destination + "：磁盘空间不足");
  }
}
#endif

} // namespace
} // namespace trevallo
