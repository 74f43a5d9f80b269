// The command line's paths refused before any file is read.
#include "app/path_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace trevallo::app {
namespace {

namespace fs = std::filesystem;

class CheckPathsTest : public testing::Test {
protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("trevallo-path-check-" + std::to_string(::getpid()));
    fs::create_directories(root / "folder.xlsx");
    for (const char *name : {"t.xlsx", "d.xlsx"})
      std::ofstream(root / name) << "x";
  }
  void TearDown() override { fs::remove_all(root); }

  BatchOptions Options(const std::string &templ, const std::string &data,
                       const std::string &output) const {
    BatchOptions o;
    o.paths.template_path = (root / templ).string();
    o.paths.data_workbook_path = (root / data).string();
    o.output = (root / output).string();
    return o;
  }

  fs::path root;
};

TEST_F(CheckPathsTest, RefusesWhatCannotBeRightNamingIt) {
  struct Case {
    const char *templ, *data, *output;
    std::vector<std::string> says;
  };
  const Case cases[] = {
      {"folder.xlsx", "d.xlsx", "o.xlsx", {"--template", "folder.xlsx", "文件夹"}},
      {"t.xlsx", "folder.xlsx", "o.xlsx", {"--data", "folder.xlsx", "文件夹"}},
      {"t.xlsx", "d.xlsx", "folder.xlsx", {"--output", "folder.xlsx", "文件夹"}},
      {"t.xlsx", "d.xlsx", "o.xls", {"--output", "o.xls", ".xlsx"}},
      {"t.xlsx", "d.xlsx", "o", {"--output", ".xlsx"}},
      {"t.xlsx", "d.xlsx", "t.xlsx", {"图表模版本身"}},
      {"t.xlsx", "d.xlsx", "d.xlsx", {"数据文件本身", "d.xlsx"}},
      {"t.xlsx", "d.xlsx", "./d.xlsx", {"数据文件本身"}}, // the same file by another name
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.output);
    try {
      CheckPaths(Options(c.templ, c.data, c.output));
      ADD_FAILURE() << "accepted " << c.templ << " " << c.data << " " << c.output;
    } catch (const UsageError &e) {
      for (const std::string &text : c.says)
        EXPECT_NE(std::string(e.what()).find(text), std::string::npos) << e.what();
    }
  }
}

TEST_F(CheckPathsTest, TakesFilesAndANewResultOfEitherKind) {
  // Inputs that do not exist are the run's to report, with the reader's reason.
  for (const char *output : {"o.xlsx", "O.XLSM", "new folder/o.xlsx"}) {
    SCOPED_TRACE(output);
    EXPECT_NO_THROW(CheckPaths(Options("t.xlsx", "d.xlsx", output)));
  }
  EXPECT_NO_THROW(CheckPaths(Options("missing.xltx", "missing.xlsx", "o.xlsx")));
}

} // namespace
} // namespace trevallo::app
