// Damaged and hostile files give a FileFormatError naming the file and the fault: never a crash,
// a hang, or memory without bound.
#include <gtest/gtest.h>

#include "tests/workbook/support/workbook_test_support.h"
#include "workbook/embedded/embedded_application.h"
#include "workbook/model/errors.h"
#include "workbook/open/open_workbook.h"

namespace trevallo::workbook {
namespace {

using core_testing::Fixture;

struct BadCase {
  const char *file;
  const char *says; // a piece of the problem text
};

TEST(MalformedInput, EveryDamagedPackageIsRefusedWithItsReason) {
  const BadCase cases[] = {
      {"xlsx/bad_not_zip.xlsx", "不是 Excel 工作簿"},
      {"xlsx/bad_truncated.xlsx", "zip"},
      {"xlsx/bad_no_workbook.xlsx", "xl/workbook.xml"},
      {"xlsx/bad_xml.xlsx", "xl/worksheets/sheet2.xml"},
      {"xlsx/bad_cell_ref.xlsx", "XFE3"},
      {"xlsx/bad_row.xlsx", "1048577"},
      {"xlsx/bad_deep.xlsx", "嵌套过深"},
      {"xlsx/bad_shared_index.xlsx", "999"},
      {"xlsx/bad_huge_size.xlsx", "过大"},
      {"xlsx/bad_ratio.xlsx", "压缩比"},
      {"xlsx/bad_content_type.xlsx", "application/x-nothing"},
      {"xlsx/no_such_file.xlsx", "不存在"},
      {"cli", "这是一个文件夹"},
      {"cli/lo_data.ods", "这是 OpenDocument 电子表格"},
  };
  for (const BadCase &c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = Fixture(c.file);
    try {
      OpenWorkbookFile(path);
      ADD_FAILURE() << "read without complaint";
    } catch (const FileFormatError &e) {
      EXPECT_EQ(e.path(), path);
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
      EXPECT_NE(e.problem().find(c.says), std::string::npos) << e.problem();
    }
  }
}

// The content decides, not the name: an OpenDocument spreadsheet renamed .xlsx is still one.
TEST(MalformedInput, AnOpenDocumentFileIsNamedAsSuchWhateverItsName) {
  core_testing::ScratchFolder folder;
  const std::string renamed = folder.Path("renamed.xlsx");
  core_testing::WriteFileBytes(renamed, core_testing::ReadFileBytes(Fixture("cli/lo_data.ods")));
  try {
    OpenWorkbookFile(renamed);
    ADD_FAILURE() << "read without complaint";
  } catch (const FileFormatError &e) {
    EXPECT_NE(e.problem().find("OpenDocument"), std::string::npos) << e.problem();
    EXPECT_NE(e.problem().find("另存为 Excel 工作簿（.xlsx）"), std::string::npos) << e.problem();
    EXPECT_EQ(e.problem().find("Content_Types"), std::string::npos) << e.problem();
  }
}

TEST(MalformedInput, DoctypeEntitiesAreNeverExpanded) {
  const Document doc = OpenWorkbookFile(Fixture("xlsx/bad_doctype.xlsx"));
  const Cell *a1 = doc.sheets.at(0)->worksheet()->Find(0, 0);
  ASSERT_NE(a1, nullptr);
  const CellText *text = std::get_if<CellText>(&a1->value);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->str().find("root:"), std::string::npos) << "an external entity was read";
}

// A legacy file named .xlt is read like any .xls: its chart sheet comes with a chart to copy.
TEST(MalformedInput, LegacyTemplateOpensWithItsChartSheet) {
  core_testing::ScratchFolder folder;
  const std::string xlt = folder.Path("old.xlt");
  core_testing::WriteFileBytes(xlt, core_testing::ReadFileBytes(Fixture("xls/cells.xls")));
  const Document document = OpenWorkbookFile(xlt);
  ASSERT_EQ(document.ChartCount(), 1u);
  const auto chart = document.ChartAt(0);
  EXPECT_EQ(chart->name, "图表1");
  const auto *opaque = std::get_if<OpaqueChartSheet>(&chart->content);
  EXPECT_NE(chart->chart_sheet(), nullptr) << (opaque ? opaque->problem : "");
}

TEST(MalformedInput, OpenWorkbookCarriesTheReasonAsAutomationError) {
  EmbeddedApplication app;
  const std::string path = Fixture("xlsx/bad_truncated.xlsx");
  try {
    app.OpenWorkbook(path);
    FAIL() << "opened a truncated file";
  } catch (const AutomationError &e) {
    EXPECT_EQ(e.operation(), "Workbooks.Open");
    EXPECT_NE(e.message().find(path), std::string::npos) << e.message();
  }
}

} // namespace
} // namespace trevallo::workbook
