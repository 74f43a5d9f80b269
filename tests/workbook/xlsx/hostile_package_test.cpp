// Data packages made by hand to harm whoever reads them or a result made from them (see
// tests/fixtures/hostile/make_hostile_fixtures.py): member names that would unpack outside the
// folder, a member twice, a relationship out of the package, numbers that are no numbers. Each is
// refused with a message naming what is wrong; a package of sound names still opens.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/workbook/support/workbook_test_support.h"
#include "workbook/model/errors.h"
#include "workbook/opc/package_path.h"
#include "workbook/opc/zip_reader.h"
#include "workbook/open/open_workbook.h"

namespace trevallo::workbook {
namespace {

using core_testing::Fixture;

// Holds the package reader to both sides of its checks: broken packages must be refused with exact
// wording, and unusual but sound ones must still be read. The refusals run from a table, each row
// pairing a fixture with the problem text that OpenWorkbookFile must throw for it. Two further
// tests open packages that could be refused by mistake and compare the result with a plain fixture
// or with known numbers. The last test puts names straight to PartNameFault, which gives only the
// fault and not the sentence around it.
struct Refusal {
  const char *fixture;
  const char *problem; // FileFormatError::problem(), exactly
};

const Refusal kRefusals[] = {
    {"hostile/name_dotdot.xlsx", "数据文件损坏：部件 ../evil.txt 的名称中有“..”路径段"},
    {"hostile/name_absolute.xlsx", "数据文件损坏：部件 /tmp/evil.txt 的名称是绝对路径"},
    {"hostile/name_inner_dotdot.xlsx", "数据文件损坏：部件 xl/../../evil.txt 的名称中有“..”路径段"},
    {"hostile/name_backslash.xlsx", "数据文件损坏：部件 xl\\..\\..\\evil.txt 的名称中有反斜杠"},
    {"hostile/duplicate.xlsx", "数据文件损坏：部件 xl/worksheets/sheet1.xml 重复"},
    {"hostile/duplicate_case.xlsx", "数据文件损坏：部件 XL/Worksheets/Sheet1.xml 重复"},
    {"hostile/rel_outside.xlsx",
     "部件 xl/workbook.xml 的关系 rId1 指向包外的目标“../../sheet1.xml”"},
    {"hostile/number_plus_minus.xlsx", "工作表部件 xl/worksheets/sheet1.xml 中有无效的数字：+-1"},
    {"hostile/number_nan.xlsx", "工作表部件 xl/worksheets/sheet1.xml 中有无效的数字：nan"},
    {"hostile/number_inf.xlsx", "工作表部件 xl/worksheets/sheet1.xml 中有无效的数字：inf"},
};

TEST(HostilePackage, IsRefusedNamingTheFault) {
  for (const Refusal &c : kRefusals) {
    const std::string path = Fixture(c.fixture);
    try {
      // The result is dropped because only the throw matters. ADD_FAILURE records a wrongly read
      // fixture and lets the loop go on, while an exception of another type is not caught here and
      // leaves the later rows unrun.
      OpenWorkbookFile(path);
      ADD_FAILURE() << c.fixture << " was read";
    } catch (const FileFormatError &e) {
      EXPECT_EQ(e.path(), path) << c.fixture;
      EXPECT_EQ(e.problem(), c.problem) << c.fixture;
    }
  }
}

TEST(HostilePackage, FolderEntriesAreNoMembers) {
  ZipReader zip(Fixture("hostile/folder_entries.xlsx"));
  ZipReader plain(Fixture("xlsx/data3.xlsx"));
  // The lists must agree in order as well as in content, so an entry for a folder may leave no
  // trace among the names.
  EXPECT_EQ(zip.names(), plain.names());
  EXPECT_EQ(OpenWorkbookFile(Fixture("hostile/folder_entries.xlsx")).sheets.size(), 3u);
}

TEST(HostilePackage, NumbersAsExcelWritesThemAreRead) {
  const Document doc = OpenWorkbookFile(Fixture("hostile/numbers_excel.xlsx"));
  const Worksheet *sheet = doc.sheets.at(0)->worksheet();
  ASSERT_NE(sheet, nullptr);
  const double expected[] = {1e300, -0.0, 0.5, 1.0};
  // Find counts from zero, so rows 1 to 4 in column 1 are the cells B2 to B5.
  for (std::uint32_t row = 1; row <= 4; ++row) {
    const Cell *cell = sheet->Find(row, 1);
    ASSERT_NE(cell, nullptr) << row;
    const double *value = std::get_if<double>(&cell->value);
    ASSERT_NE(value, nullptr) << row;
    EXPECT_EQ(*value, expected[row - 1]) << row;
    // -0.0 compares equal to 0.0, so the check above cannot see a lost minus sign; the sign bit
    // can.
    EXPECT_EQ(std::signbit(*value), std::signbit(expected[row - 1])) << row;
  }
}

TEST(PartName, SoundAndUnsoundNames) {
  const struct {
    const char *name;
    const char *fault;
  } cases[] = {
      {"xl/worksheets/sheet1.xml", ""},
      {"[Content_Types].xml", ""},
      {"_rels/.rels", ""},
      {"xl/_rels/workbook.xml.rels", ""},
      {"", "名称为空"},
      {"../evil.txt", "名称中有“..”路径段"},
      {"xl/./sheet.xml", "名称中有“.”路径段"},
      {"xl/sheet.", "名称中有以“.”结尾的路径段"},
      {"/xl/workbook.xml", "名称是绝对路径"},
      {"xl\\workbook.xml", "名称中有反斜杠"},
      {"xl//workbook.xml", "名称中有空的路径段"},
      {"xl/", "名称以 / 结尾"},
  };
  // An empty fault means that the name is sound.
  for (const auto &c : cases)
    EXPECT_EQ(PartNameFault(c.name), c.fault) << c.name;
}

} // namespace
} // namespace trevallo::workbook
