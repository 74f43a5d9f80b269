// What a saved workbook holds for the formula cells the reading computed: the formula, and the
// computed value as its result (none for a formula that gives no value), so that a program that
// reads saved results sees what the chart shows. From a package (its worksheet part edited, and
// left byte for byte when every saved result held) and from a legacy workbook (written anew).
#include <gtest/gtest.h>

#include "tests/workbook/support/workbook_test_support.h"
#include "workbook/open/open_workbook.h"
#include "workbook/xlsx/xlsx_writer.h"

namespace trevallo::workbook {
namespace {

using core_testing::Fixture;
using core_testing::ReadRawEntry;
using core_testing::ScratchFolder;

struct Saved {
  const char *fixture;
  const char *part; // the Cases sheet in the saved package
};

class ComputedResults : public ::testing::TestWithParam<Saved> {};

TEST_P(ComputedResults, AreSavedBesideTheirFormulas) {
  const Saved &c = GetParam();
  const Document document = OpenWorkbookFile(Fixture(c.fixture));
  ScratchFolder folder;
  const std::string out = folder.Path("out.xlsx");
  WriteXlsxFile(document, out);
  std::string sheet = ReadRawEntry(out, c.part)->data;
  // Quotes in the formulas' texts escaped or not, as the part had them.
  for (std::size_t at; (at = sheet.find("&quot;")) != std::string::npos;)
    sheet.replace(at, 6, "\"");
  for (const char *cell : {
           "<c r=\"B2\"><f>1+2*3</f><v>7</v></c>",                                 // a number
           "<c r=\"B9\" t=\"str\"><f>\"a\"&amp;\"b\"&amp;1.5</f><v>ab1.5</v></c>", // a text
           "<c r=\"B10\" t=\"b\"><f>1&lt;2</f><v>1</v></c>",    // a logical value
           "<c r=\"B44\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>", // an error value
       }) {
    EXPECT_NE(sheet.find(cell), std::string::npos) << cell << " not in " << sheet;
  }
  // The cycle's cells keep their formulas and no result (an empty one where the file had one).
  const std::size_t at = sheet.find("<c r=\"B53\"><f>B54+1</f>");
  ASSERT_NE(at, std::string::npos) << sheet;
  const std::string cycle = sheet.substr(at, sheet.find("</c>", at) - at);
  EXPECT_TRUE(cycle.find("<v>") == std::string::npos || cycle.find("<v></v>") != std::string::npos)
      << cycle;
}

INSTANTIATE_TEST_SUITE_P(
    Writers, ComputedResults,
    ::testing::Values(Saved{"formulas/xlsxwriter_cases.xlsx", "xl/worksheets/sheet3.xml"},
                      Saved{"formulas/openpyxl_cases.xlsx", "xl/worksheets/sheet3.xml"},
                      Saved{"formulas/writeexcel_cases.xls", "xl/worksheets/sheet3.xml"}),
    [](const auto &info) {
      const std::string name = info.param.fixture;
      return name.substr(9, name.find('.') - 9); // after "formulas/"
    });

TEST(ComputedResults, APartWhoseSavedResultsAllHeldIsCopiedAsItWas) {
  // xlsx/cells.xlsx: XlsxWriter saved each formula's right result (and fullCalcOnLoad).
  const Document document = OpenWorkbookFile(Fixture("xlsx/cells.xlsx"));
  ScratchFolder folder;
  const std::string out = folder.Path("out.xlsx");
  WriteXlsxFile(document, out);
  EXPECT_EQ(ReadRawEntry(out, "xl/worksheets/sheet1.xml")->data,
            ReadRawEntry(Fixture("xlsx/cells.xlsx"), "xl/worksheets/sheet1.xml")->data);
}

} // namespace
} // namespace trevallo::workbook
