#include "base/atomic_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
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
    EXPECT_EQ(std::string(e.what()), "无法写入文件 " + destination + "：" + e.code().message());
  }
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

} // namespace
} // namespace trevallo
