// Workbooks under Chinese folder and file names, read and written: on Windows every name must reach
// the system as UTF-16, not through the ANSI code page, which has no Chinese on most systems.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/workbook/support/workbook_test_support.h"
#include "workbook/model/errors.h"
#include "workbook/open/open_workbook.h"
#include "workbook/text/file_path.h"

namespace trevallo::workbook {
namespace {

using core_testing::Fixture;
using core_testing::ReadFileBytes;
using core_testing::ScratchFolder;
using core_testing::WriteFileBytes;

std::vector<std::string> SheetNames(const Document &document) {
  std::vector<std::string> names;
  for (const auto &sheet : document.sheets)
    names.push_back(sheet->name);
  return names;
}

struct FormatCase {
  const char *name;
  const char *fixture;
  const char *copy_name;
};

void PrintTo(const FormatCase &c, std::ostream *out) { *out << c.name; }

class ChineseFileNames : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ChineseFileNames, OpenFromAChineseFolder) {
  ScratchFolder folder;
  std::filesystem::create_directory(PathFromUtf8(folder.Path("监测数据")));
  const std::string copy = folder.Path(std::string("监测数据/") + GetParam().copy_name);
  WriteFileBytes(copy, ReadFileBytes(Fixture(GetParam().fixture)));
  ASSERT_TRUE(std::filesystem::is_regular_file(PathFromUtf8(copy)));

  const Document original = OpenWorkbookFile(Fixture(GetParam().fixture));
  const Document opened = OpenWorkbookFile(copy);
  EXPECT_EQ(SheetNames(opened), SheetNames(original));
  EXPECT_FALSE(opened.sheets.empty());
  EXPECT_EQ(opened.path, copy);
}

TEST_P(ChineseFileNames, AMissingFileIsNamedInTheError) {
  ScratchFolder folder;
  const std::string missing = folder.Path(std::string("没有的") + GetParam().copy_name);
  try {
    OpenWorkbookFile(missing);
    FAIL() << "a missing file opened";
  } catch (const FileFormatError &e) {
    EXPECT_EQ(e.path(), missing);
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, ChineseFileNames,
                         ::testing::Values(FormatCase{"Xlsx", "xlsx/data3.xlsx", "扬压力.xlsx"},
                                           FormatCase{"Xls", "xls/cells.xls", "扬压力.xls"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace trevallo::workbook
