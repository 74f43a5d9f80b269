// A legacy worksheet's features are written into its worksheet part where the schema puts them:
// the elements of CT_Worksheet in their sequence (a reader such as Excel refuses a part whose
// elements are out of order), their texts escaped, their looks among the styles' dxfs.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "workbook/xlsx/worksheet_writer.h"

namespace trevallo::workbook {
namespace {

// CT_Worksheet's sequence (ECMA-376 Part 1, sml.xsd), the elements a worksheet may hold.
const std::vector<std::string> kWorksheetSequence = {"sheetPr",
                                                     "dimension",
                                                     "sheetViews",
                                                     "sheetFormatPr",
                                                     "cols",
                                                     "sheetData",
                                                     "sheetCalcPr",
                                                     "sheetProtection",
                                                     "protectedRanges",
                                                     "scenarios",
                                                     "autoFilter",
                                                     "sortState",
                                                     "dataConsolidate",
                                                     "customSheetViews",
                                                     "mergeCells",
                                                     "phoneticPr",
                                                     "conditionalFormatting",
                                                     "dataValidations",
                                                     "hyperlinks",
                                                     "printOptions",
                                                     "pageMargins",
                                                     "pageSetup",
                                                     "headerFooter",
                                                     "rowBreaks",
                                                     "colBreaks",
                                                     "customProperties",
                                                     "cellWatches",
                                                     "ignoredErrors",
                                                     "smartTags",
                                                     "drawing",
                                                     "legacyDrawing"};

CellArea Area(std::uint32_t first_row, std::uint32_t first_column, std::uint32_t last_row,
              std::uint32_t last_column) {
  CellArea area;
  area.first_row = first_row;
  area.first_column = first_column;
  area.last_row = last_row;
  area.last_column = last_column;
  return area;
}

Worksheet SheetWithEveryFeature() {
  Worksheet sheet;
  sheet.cells.push_back(Cell(0, 0, 1.0));
  sheet.cells.push_back(Cell(2, 1, 2.0));
  SheetLook &look = sheet.look;
  look.columns.push_back(ColumnLook{1, 1, 12, false, 0, 1, false});
  look.rows.push_back(RowLook{1, 0, true, 2, false});
  look.merged.push_back(Area(4, 0, 4, 1));
  look.outline = SheetOutline{2, 1, false, true, true};
  look.hyperlinks.push_back(
      Hyperlink{Area(0, 0, 0, 0), "http://example.com/?a=1&b=\"2\"", "", "<链接>", "tip \x01"});
  look.hyperlinks.push_back(Hyperlink{Area(1, 0, 1, 0), "", "'EX 2'!A1", "", ""});
  DataValidation rule;
  rule.areas = {Area(1, 1, 6, 1), Area(1, 3, 6, 3)};
  rule.type = "decimal";
  rule.op = "greaterThan";
  rule.formula1 = "0";
  rule.prompt = "a > b";
  look.validations.push_back(rule);
  ConditionalRule condition;
  condition.op = "between";
  condition.formulas = {"1", "A2<5"};
  condition.look.bold = true;
  condition.look.has_fill = true;
  condition.look.fill.background = "FFFF00";
  look.conditional_formats.push_back(ConditionalFormat{{Area(1, 0, 6, 0)}, {condition}});
  Autofilter filter;
  filter.area = Area(0, 0, 6, 1);
  filter.filtering = true;
  FilterColumn column;
  column.column = 1;
  column.conditions = {FilterCondition{"greaterThan", "11"}};
  filter.columns.push_back(column);
  look.autofilter = filter;
  PageSetup setup;
  setup.orientation = "landscape";
  setup.fit_to_page = true;
  setup.fit_height = 2;
  setup.header = "&C<数据> & \"页\"";
  setup.center_horizontally = true;
  setup.margins.left = 0.5;
  look.page_setup = setup;
  look.comments.push_back(CellComment{0, 0, "a", "b"});
  return sheet;
}

class WorksheetFeaturesWriterTest : public ::testing::Test {
protected:
  void SetUp() override {
    WorksheetLinks links;
    links.comments_drawing = "rId1";
    links.hyperlinks = {"rId2", ""};
    xml_ = WorksheetXml(SheetWithEveryFeature(), {}, strings_, styles_, links);
    ASSERT_TRUE(part_.load_string(xml_.c_str())) << xml_;
  }
  pugi::xml_node Root() const { return part_.child("worksheet"); }

  SharedStringTable strings_;
  NumberFormatStyles styles_;
  std::string xml_;
  pugi::xml_document part_;
};

TEST_F(WorksheetFeaturesWriterTest, ElementsComeInTheSchemasSequence) {
  std::vector<std::string> written;
  for (const pugi::xml_node child : Root().children())
    written.emplace_back(child.name());
  std::vector<std::string> expected;
  for (const std::string &name : kWorksheetSequence) {
    if (Root().child(name.c_str())) expected.push_back(name);
  }
  EXPECT_EQ(written, expected) << xml_;
  EXPECT_EQ(written.size(), 15u) << "every feature written: " << xml_;
}

TEST_F(WorksheetFeaturesWriterTest, SheetPropertiesComeInTheirSequence) {
  std::vector<std::string> written;
  for (const pugi::xml_node child : Root().child("sheetPr").children())
    written.emplace_back(child.name());
  EXPECT_EQ(written, (std::vector<std::string>{"outlinePr", "pageSetUpPr"}));
  EXPECT_STREQ(Root().child("sheetPr").attribute("filterMode").value(), "1");
}

TEST_F(WorksheetFeaturesWriterTest, TextsAreEscaped) {
  const pugi::xml_node link = Root().child("hyperlinks").first_child();
  EXPECT_STREQ(link.attribute("display").value(), "<链接>");
  EXPECT_STREQ(link.attribute("r:id").value(), "rId2");
  EXPECT_STREQ(Root().child("hyperlinks").last_child().attribute("location").value(), "'EX 2'!A1");
  EXPECT_STREQ(Root().child("headerFooter").child_value("oddHeader"), "&C<数据> & \"页\"");
  EXPECT_STREQ(Root().child("dataValidations").first_child().attribute("prompt").value(), "a > b");
  EXPECT_STREQ(Root().child("dataValidations").first_child().attribute("sqref").value(),
               "B2:B7 D2:D7");
}

TEST_F(WorksheetFeaturesWriterTest, RuleLooksAreDifferentialFormats) {
  const pugi::xml_node rule = Root().child("conditionalFormatting").child("cfRule");
  EXPECT_STREQ(rule.attribute("dxfId").value(), "0");
  std::vector<std::string> formulas;
  for (const pugi::xml_node formula : rule.children("formula"))
    formulas.emplace_back(formula.child_value());
  EXPECT_EQ(formulas, (std::vector<std::string>{"1", "A2<5"}));
  pugi::xml_document styles;
  const std::string styles_xml = styles_.ToXml();
  ASSERT_TRUE(styles.load_string(styles_xml.c_str()));
  const pugi::xml_node dxf = styles.child("styleSheet").child("dxfs").child("dxf");
  EXPECT_TRUE(dxf.child("font").child("b")) << styles_xml;
  EXPECT_STREQ(dxf.child("fill").child("patternFill").child("bgColor").attribute("rgb").value(),
               "FFFFFF00");
  EXPECT_EQ(std::string(styles.child("styleSheet").last_child().name()), "dxfs");
}

TEST_F(WorksheetFeaturesWriterTest, RowsAndColumnsKeepTheirLevels) {
  const pugi::xml_node row = Root().child("sheetData").find_child_by_attribute("row", "r", "2");
  EXPECT_STREQ(row.attribute("outlineLevel").value(), "2");
  EXPECT_STREQ(row.attribute("hidden").value(), "1");
  EXPECT_STREQ(Root().child("cols").child("col").attribute("outlineLevel").value(), "1");
  EXPECT_STREQ(Root().child("sheetFormatPr").attribute("outlineLevelRow").value(), "2");
  EXPECT_STREQ(Root().child("sheetFormatPr").attribute("outlineLevelCol").value(), "1");
}

TEST(WorksheetPageTest, ASheetWithoutAPageSetupHasTheFormatsMargins) {
  Worksheet sheet;
  SharedStringTable strings;
  NumberFormatStyles styles;
  pugi::xml_document part;
  const std::string xml = WorksheetXml(sheet, {}, strings, styles);
  ASSERT_TRUE(part.load_string(xml.c_str()));
  EXPECT_STREQ(part.child("worksheet").child("pageMargins").attribute("left").value(), "0.7");
  EXPECT_FALSE(part.child("worksheet").child("pageSetup"));
}

} // namespace
} // namespace trevallo::workbook
