#include "render/staged_files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace trevallo::render {
namespace {

namespace fs = std::filesystem;

class StagedFilesTest : public testing::Test {
protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("trevallo-staged-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string In(const std::string &name) const { return (folder_ / name).string(); }
  std::size_t Count() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), {}));
  }
  fs::path folder_;
};

TEST_F(StagedFilesTest, FilesAppearOnlyOnCommit) {
  {
    StagedFiles staged;
    std::ofstream(staged.Stage(In("chart1.png"))) << "1";
    std::ofstream(staged.Stage(In("report.pdf"))) << "2";
    EXPECT_FALSE(fs::exists(In("chart1.png")));
    staged.Commit();
  }
  EXPECT_TRUE(fs::exists(In("chart1.png")));
  EXPECT_TRUE(fs::exists(In("report.pdf")));
  EXPECT_EQ(Count(), 2u) << "no temporary file left";
}

TEST_F(StagedFilesTest, AnUnstagedFileIsRemovedAndNeverCommitted) {
  {
    StagedFiles staged;
    std::ofstream(staged.Stage(In("chart1.png"))) << "1";
    const std::string report = staged.Stage(In("report.docx"));
    std::ofstream(report) << "half";
    staged.Unstage(report);
    EXPECT_FALSE(fs::exists(report)) << "the temporary file is gone at once";
    staged.Commit();
  }
  EXPECT_TRUE(fs::exists(In("chart1.png")));
  EXPECT_FALSE(fs::exists(In("report.docx")));
  EXPECT_EQ(Count(), 1u) << "no temporary file left";
}

TEST_F(StagedFilesTest, AFolderThatIsNotThereIsAnOutputError) {
  StagedFiles staged;
  const std::string path = In("missing/chart1.png");
  try {
    staged.Stage(path);
    ADD_FAILURE() << "staged in a missing folder";
  } catch (const OutputError &e) {
    EXPECT_EQ(e.path(), path);
    EXPECT_EQ(std::string(e.what()), "无法写入文件 " + path + "：文件或文件夹不存在");
  }
}

TEST_F(StagedFilesTest, ANameTooLongIsToldInChinese) {
  StagedFiles staged;
  const std::string path = In(std::string(300, 'n') + ".png");
  try {
    staged.Stage(path);
    ADD_FAILURE() << "staged a name over 255 bytes";
  } catch (const OutputError &e) {
    EXPECT_EQ(std::string(e.what()), "无法写入文件 " + path + "：文件名或路径过长，超出系统的限制");
  }
}

TEST_F(StagedFilesTest, AFailedCommitKeepsTheOnesBeforeAndRemovesTheRest) {
  fs::create_directories(In("taken/inside"));
  {
    StagedFiles staged;
    staged.Stage(In("first.png"));
    staged.Stage(In("taken"));
    staged.Stage(In("third.png"));
    try {
      staged.Commit();
      ADD_FAILURE() << "replaced a folder";
    } catch (const OutputError &e) {
      EXPECT_EQ(e.path(), In("taken"));
    }
  }
  EXPECT_TRUE(fs::exists(In("first.png")));
  EXPECT_FALSE(fs::exists(In("third.png")));
  EXPECT_EQ(Count(), 2u) << "first.png and the folder, no temporary file";
}

} // namespace
} // namespace trevallo::render
