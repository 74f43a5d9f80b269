// The parts a save rewrites: the workbook part's sheet list, the properties' titles, part names.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "workbook/model/errors.h"
#include "workbook/xlsx/app_properties_writer.h"
#include "workbook/xlsx/chart_sheet_writer.h"
#include "workbook/xlsx/workbook_part_writer.h"

namespace trevallo::workbook {
namespace {

// Edits small XML parts held in strings and reads the results back by XPath, with no package on
// disk. The workbook tests give a list of placements and check that order, ids and the positions
// stored elsewhere in the part agree afterwards. The properties tests check that titles, headings
// and counts change together or are dropped together. The helper returns one string per matching
// node, an attribute's value or, for a null attribute, the node's text, so a missing attribute
// shows up as an empty string.
std::vector<std::string> Values(const std::string &xml, const char *xpath, const char *attribute) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
  std::vector<std::string> out;
  for (auto node : doc.select_nodes(xpath)) {
    out.push_back(attribute ? node.node().attribute(attribute).value() : node.node().text().get());
  }
  return out;
}

// The prefixes x and rel are unusual on purpose: code that looks for plain "sheet" or "r:id" finds
// nothing here. The sheet ids 4 and 9 differ from the positions 0 and 1, so mixing up the two
// shows.
const char *kWorkbook =
    "<?xml version=\"1.0\"?><x:workbook "
    "xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:rel=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<x:bookViews><x:workbookView activeTab=\"1\" firstSheet=\"0\"/></x:bookViews>"
    "<x:sheets><x:sheet name=\"A\" sheetId=\"4\" rel:id=\"rId1\"/>"
    "<x:sheet name=\"B\" sheetId=\"9\" state=\"hidden\" rel:id=\"rId2\"/></x:sheets>"
    "<x:definedNames><x:definedName name=\"L\" localSheetId=\"1\">B!$A$1</x:definedName>"
    "<x:definedName name=\"G\">A!$A$1</x:definedName></x:definedNames></x:workbook>";

TEST(WorkbookPart, SheetsTakeTheNewOrderAndPositionsFollow) {
  // The last field says whether the part already lists the sheet: A and B are kept entries, the
  // two chart sheets are new.
  const std::vector<SheetPlacement> order = {
      {"A图", "rId3", false}, {"A", "rId1", true}, {"B图", "rId4", false}, {"B", "rId2", true}};
  const std::string xml = EditedWorkbookXml(kWorkbook, order, "book.xlsx");
  EXPECT_EQ(Values(xml, "//*[local-name()='sheet']", "name"),
            (std::vector<std::string>{"A图", "A", "B图", "B"}));
  // Kept sheets hold on to their ids, and new ones count on from the highest, 9, which gives 10
  // and 11 in list order.
  EXPECT_EQ(Values(xml, "//*[local-name()='sheet']", "sheetId"),
            (std::vector<std::string>{"10", "4", "11", "9"}));
  // pugixml does not resolve namespaces, so "rel:id" is matched as the literal attribute name.
  EXPECT_EQ(Values(xml, "//*[local-name()='sheet']", "rel:id"),
            (std::vector<std::string>{"rId3", "rId1", "rId4", "rId2"}))
      << "new entries use the prefix the part binds to the relationships namespace";
  EXPECT_EQ(Values(xml, "//*[local-name()='sheet'][@name='B']", "state"),
            std::vector<std::string>{"hidden"});
  // L was local to position 1, which was B, and B is now at 3. G belongs to the whole book and has
  // no localSheetId, hence the empty string.
  EXPECT_EQ(Values(xml, "//*[local-name()='definedName']", "localSheetId"),
            (std::vector<std::string>{"3", ""}));
  // The active tab follows its sheet: B moves from 1 to 3.
  EXPECT_EQ(Values(xml, "//*[local-name()='workbookView']", "activeTab"),
            std::vector<std::string>{"3"});
  EXPECT_EQ(Values(xml, "//*[local-name()='workbookView']", "firstSheet"),
            std::vector<std::string>{"0"})
      << "the tab bar still starts at the first tab, now A's chart sheet";
  // C is marked as already present, but the part has no such sheet, so the edit throws instead of
  // making an entry.
  EXPECT_THROW(EditedWorkbookXml(kWorkbook, {{"C", "rId7", true}}, "book.xlsx"), SaveError);
}

TEST(WorkbookPart, AnImplicitActiveTabStaysOnItsSheet) {
  const char *without_views =
      "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
      "<workbookPr/><sheets><sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
  // Without a workbookView the first tab is the active one. Putting a chart sheet before A would
  // pass that on to the chart, so activeTab="1" has to be written out.
  const std::vector<SheetPlacement> order = {{"A图", "rId2", false}, {"A", "rId1", true}};
  const std::string xml = EditedWorkbookXml(without_views, order, "book.xlsx");
  EXPECT_EQ(Values(xml, "//workbookView", "activeTab"), std::vector<std::string>{"1"});
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(xml.c_str()));
  // The spreadsheet schema fixes the order of the workbook's children, so the new element cannot
  // simply be added at the end.
  EXPECT_STREQ(doc.child("workbook").child("bookViews").next_sibling().name(), "sheets")
      << "bookViews comes before sheets";
}

TEST(WorkbookPart, NewPartEscapesNames) {
  // A raw & or < in the name would make the part unreadable; parsing it again must give the same
  // characters. The final argument asks for the 1904 date system.
  const std::string xml = NewWorkbookXml(
      {{"a&b<'>", "rId1", false}, {"h", "rId2", false, SheetVisibility::Hidden}}, true);
  EXPECT_EQ(Values(xml, "//sheet", "name"), (std::vector<std::string>{"a&b<'>", "h"}));
  EXPECT_EQ(Values(xml, "//workbookPr", "date1904"), std::vector<std::string>{"1"});
}

// The counts in the headings cut up one flat list of titles: 2 worksheets (A, B), then 1 named
// range (N). The sizes must agree, 4 for two pairs of heading and count, and 3 for the titles.
const char *kApp =
    "<Properties "
    "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
    "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
    "<Application>X</Application><HeadingPairs><vt:vector size=\"4\" baseType=\"variant\">"
    "<vt:variant><vt:lpstr>Worksheets</vt:lpstr></vt:variant><vt:variant><vt:i4>2</vt:i4></"
    "vt:variant>"
    "<vt:variant><vt:lpstr>Named Ranges</vt:lpstr></vt:variant><vt:variant><vt:i4>1</vt:i4>"
    "</vt:variant></vt:vector></HeadingPairs><TitlesOfParts><vt:vector size=\"3\" "
    "baseType=\"lpstr\"><vt:lpstr>A</vt:lpstr><vt:lpstr>B</vt:lpstr><vt:lpstr>N</vt:lpstr>"
    "</vt:vector></TitlesOfParts></Properties>";

TEST(AppProperties, ChartTitlesFollowTheWorksheets) {
  const auto xml = UpdatedAppProperties(kApp, {"A", "B"}, {"A图", "B图"});
  ASSERT_TRUE(xml);
  // The chart titles go between the worksheets and the named range, in the same place as their
  // heading; otherwise the counts would assign titles to the wrong group.
  EXPECT_EQ(Values(*xml, "//*[local-name()='TitlesOfParts']//*[local-name()='lpstr']", nullptr),
            (std::vector<std::string>{"A", "B", "A图", "B图", "N"}));
  EXPECT_EQ(Values(*xml, "//*[local-name()='HeadingPairs']//*[local-name()='lpstr']", nullptr),
            (std::vector<std::string>{"Worksheets", "Charts", "Named Ranges"}));
  EXPECT_EQ(Values(*xml, "//*[local-name()='HeadingPairs']//*[local-name()='i4']", nullptr),
            (std::vector<std::string>{"2", "2", "1"}));
  // 2 worksheets, 2 charts and 1 named range make 5.
  EXPECT_EQ(Values(*xml, "//*[local-name()='TitlesOfParts']/*", "size"),
            std::vector<std::string>{"5"});
  EXPECT_EQ(Values(*xml, "//*[local-name()='Application']", nullptr),
            std::vector<std::string>{"X"});
}

TEST(AppProperties, ListsThatDoNotFitAreDropped) {
  // The worksheets are not what the titles say: the lists go, the rest stays.
  const auto xml = UpdatedAppProperties(kApp, {"A", "C"}, {"A图"});
  ASSERT_TRUE(xml);
  EXPECT_TRUE(Values(*xml, "//*[local-name()='TitlesOfParts']", nullptr).empty());
  EXPECT_TRUE(Values(*xml, "//*[local-name()='HeadingPairs']", nullptr).empty());
  EXPECT_EQ(Values(*xml, "//*[local-name()='Application']", nullptr),
            std::vector<std::string>{"X"});
  // A part that cannot be parsed gives no result at all, unlike lists that do not fit, which still
  // give an edited part.
  EXPECT_FALSE(UpdatedAppProperties("<not xml", {}, {}));
}

TEST(PartNames, NewNamesAreFreeIgnoringCase) {
  PartNames names;
  names.Reserve("xl/charts/chart1.xml");
  names.Reserve("XL/Charts/Chart2.xml");
  EXPECT_EQ(names.Allocate("xl/charts/chart1.xml"), "xl/charts/chart3.xml");
  // The 9 asked for is only dropped digits: 1 and 2 are reserved and 3 was just given out, so the
  // next is 4. A name without a number, such as image.png, gets one.
  EXPECT_EQ(names.Allocate("xl/charts/chart9.xml"), "xl/charts/chart4.xml");
  EXPECT_EQ(names.Allocate("xl/charts/colors12.xml"), "xl/charts/colors1.xml");
  EXPECT_EQ(names.Allocate("xl/media/image.png"), "xl/media/image1.png");
  // A name given out counts as taken at once, without a call to Reserve.
  EXPECT_TRUE(names.Taken("xl/CHARTS/chart4.xml"));
}

} // namespace
} // namespace trevallo::workbook
