// A run over a Strict Open XML data workbook and template gives the workbook that a run over the
// transitional files they were made from gives, part for part, with no Strict name left.
#include <gtest/gtest.h>

#include "engine/batch_run.h"
#include "tests/workbook/support/workbook_test_support.h"
#include "workbook/embedded/embedded_application.h"

namespace trevallo::workbook {
namespace {

using core_testing::EntryNames;
using core_testing::Fixture;
using core_testing::ReadRawEntry;
using core_testing::ScratchFolder;

std::string RunAndSave(const std::string &template_path, const std::string &data,
                       const std::string &output) {
  EmbeddedApplication engine;
  FixedChartRunFields fields(ChartRunSettings{});
  std::unique_ptr<trevallo::Workbook> handed_back;
  const std::string closing =
      RunBatch(SourcePaths{template_path, data}, fields, engine.Factory(), {}, &handed_back);
  const ResultWorkbook result = EmbeddedApplication::ResultOf(*handed_back);
  EXPECT_TRUE(result.WorksheetsWithoutChart().empty());
  result.SaveAs(output);
  return closing;
}

TEST(StrictRun, SavesTheTransitionalWorkbookOfTheFilesItWasMadeFrom) {
  ScratchFolder folder;
  const std::string from_strict = folder.Path("strict.xlsx"), from_twin = folder.Path("twin.xlsx");
  EXPECT_EQ(RunAndSave(Fixture("cli/strict_template.xltx"), Fixture("cli/openpyxl_strict.xlsx"),
                       from_strict),
            kClosingLine);
  RunAndSave(Fixture("xlsx/template.xltx"), Fixture("cli/openpyxl_strict_twin.xlsx"), from_twin);
  const std::vector<std::string> names = EntryNames(from_twin);
  EXPECT_EQ(EntryNames(from_strict), names);
  EXPECT_GT(names.size(), 15u) << "two chart sheets with their parts beside the source's";
  for (const std::string &name : names) {
    SCOPED_TRACE(name);
    const auto strict = ReadRawEntry(from_strict, name);
    ASSERT_TRUE(strict.has_value());
    EXPECT_EQ(strict->data, ReadRawEntry(from_twin, name)->data);
    EXPECT_EQ(strict->data.find("purl.oclc.org"), std::string::npos);
  }
}

} // namespace
} // namespace trevallo::workbook
