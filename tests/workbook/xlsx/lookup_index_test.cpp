// The indexes that keep a save linear in the number of sheets: sheets by name, relationship ids,
// part names and package entries. Each must give what a scan of everything would.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <memory>
#include <string>

#include "tests/workbook/support/workbook_test_support.h"
#include "workbook/document/document.h"
#include "workbook/opc/package_writer.h"
#include "workbook/opc/relationships.h"
#include "workbook/opc/zip_reader.h"
#include "workbook/xlsx/chart_sheet_writer.h"
#include "workbook/xlsx/xlsx_writer.h"

namespace trevallo::workbook {
namespace {

using core_testing::ReadFileBytes;
using core_testing::ReadRawEntry;
using core_testing::ScratchFolder;

// Compares quick lookups with the answer a plain walk through the data would give, above all after
// the data has changed. The sheet tests look something up first, then rename, insert, erase or
// edit the list directly, and look again, so an answer remembered from before the change would
// show. The tests for relationship ids and part names hand out several in a row, where each answer
// depends on what was taken earlier. The last two write real packages into a scratch folder and
// read them back to see which names and positions reached the file.
std::shared_ptr<SheetEntry> Sheet(const std::string &name) {
  auto sheet = std::make_shared<SheetEntry>();
  sheet->name = name;
  return sheet;
}

// The sheets go straight into the list and not through InsertSheet, so the document gets no call
// telling it that they were added.
Document WithSheets(std::initializer_list<const char *> names) {
  Document document;
  for (const char *name : names)
    document.sheets.push_back(Sheet(name)); // as a reader adds them
  return document;
}

// Case is ignored for Latin and Cyrillic letters but not for full-width ones, and full-width DATA
// is a different name from plain DATA. Simplified and traditional characters differ too, and a
// trailing space counts. An empty name or a byte that is not UTF-8 finds nothing.
TEST(SheetLookup, FindsByTheSheetNameRules) {
  const Document document = WithSheets({"Data", "ＤＡＴＡ", "ДАННЫЕ", "图"});
  struct Case {
    const char *name;
    const char *found; // nullptr: none
  };
  const Case cases[] = {
      {"Data", "Data"},      {"DATA", "Data"},     {"data", "Data"}, {"ＤＡＴＡ", "ＤＡＴＡ"},
      {"ｄａｔａ", nullptr}, {"данные", "ДАННЫЕ"}, {"圖", nullptr},  {"Data ", nullptr},
      {"\xff", nullptr},     {"", nullptr},
  };
  for (const Case &c : cases) {
    const auto sheet = document.SheetNamed(c.name);
    // The "(none)" text stands for a missing sheet on both sides, so found and not found go
    // through one comparison without touching a null pointer.
    EXPECT_EQ(sheet ? sheet->name : "(none)", c.found ? c.found : "(none)") << c.name;
    EXPECT_EQ(document.NameTaken(c.name), c.found != nullptr) << c.name;
  }
}

TEST(SheetLookup, FollowsRenamesInsertsAndDeletions) {
  Document document = WithSheets({"EX1", "EX2"});
  // This lookup comes before the rename so that the old name has already been asked for when it
  // changes.
  ASSERT_TRUE(document.SheetNamed("ex1"));
  // A copy of the shared pointer, not a reference into the list, so it still means the same sheet
  // after the inserts and deletions.
  const auto ex1 = document.sheets[0];

  document.RenameSheet(ex1, "测点一");
  EXPECT_FALSE(document.SheetNamed("EX1"));
  EXPECT_FALSE(document.NameTaken("ex1"));
  EXPECT_EQ(document.SheetNamed("测点一"), ex1);
  EXPECT_TRUE(document.NameTaken("测点一"));
  // The second argument is the sheet to leave out of the check; without it, a sheet's own name
  // would count as taken.
  EXPECT_FALSE(document.NameTaken("测点一", ex1.get())) << "a sheet may keep its own name";

  // Renamed in case only: found under both spellings, still the one sheet.
  document.RenameSheet(document.sheets[1], "ex2");
  EXPECT_EQ(document.SheetNamed("EX2"), document.sheets[1]);
  EXPECT_EQ(document.sheets[1]->name, "ex2");

  // The list is now 测点一, EX1图, ex2, so ex2 moves from place 1 to place 2. Erasing place 0 later
  // brings EX1图 to the front.
  document.InsertSheet(1, Sheet("EX1图"));
  EXPECT_EQ(document.SheetNamed("ex1图"), document.sheets[1]);
  EXPECT_EQ(document.SheetNamed("ex2"), document.sheets[2]);

  document.EraseSheet(0);
  EXPECT_FALSE(document.SheetNamed("测点一"));
  EXPECT_EQ(document.SheetNamed("EX1图"), document.sheets[0]);

  // Sheets added straight to the list, as a reader does, are found too.
  document.sheets.push_back(Sheet("EX3"));
  EXPECT_EQ(document.SheetNamed("ex3"), document.sheets.back());
}

TEST(SheetLookup, ACopyOfADocumentLooksUpItsOwnSheets) {
  Document original = WithSheets({"EX1", "EX2"});
  ASSERT_TRUE(original.SheetNamed("EX1"));
  Document copy = original;
  // Copying a Document copies pointers to the same entries. Each is replaced by an entry of its
  // own here, or the rename below would change the original's sheet as well.
  for (auto &sheet : copy.sheets)
    sheet = std::make_shared<SheetEntry>(*sheet);
  copy.RenameSheet(copy.sheets[0], "Other");
  EXPECT_EQ(copy.SheetNamed("other"), copy.sheets[0]);
  EXPECT_FALSE(copy.SheetNamed("EX1"));
  EXPECT_EQ(original.SheetNamed("EX1"), original.sheets[0]);
  EXPECT_FALSE(original.SheetNamed("Other"));
}

TEST(SheetLookup, OfTwoSheetsUnderOneNameTheFirstIsFound) {
  Document document = WithSheets({"A", "B", "a"});
  EXPECT_EQ(document.SheetNamed("A"), document.sheets[0]);
  // With the first sheet left out, "a" in third place still holds the name when case is ignored.
  EXPECT_TRUE(document.NameTaken("A", document.sheets[0].get())) << "the other one has it";
}

// The sheet of a kind by number, as a scan from the first sheet finds it.
std::shared_ptr<SheetEntry> ScannedNth(const Document &document, SheetKind kind, std::size_t n) {
  for (const auto &sheet : document.sheets) {
    // The count goes down only on sheets of the right kind, because && skips n-- for the others.
    // For worksheet, chart, worksheet and n = 1, the first worksheet lowers n to 0, the chart is
    // passed over and the third sheet is returned.
    if (sheet->kind() == kind && n-- == 0) return sheet;
  }
  return nullptr;
}

void ExpectNumberedAsScanned(const Document &document, const std::string &when) {
  // The loop runs up to and including the size, so at least one number past the last sheet of each
  // kind is asked for, where the scan gives null.
  for (std::size_t n = 0; n <= document.sheets.size(); ++n) {
    EXPECT_EQ(document.WorksheetAt(n), ScannedNth(document, SheetKind::Worksheet, n))
        << when << ", worksheet " << n;
    EXPECT_EQ(document.ChartAt(n), ScannedNth(document, SheetKind::Chart, n))
        << when << ", chart " << n;
  }
  // Asked for backwards too, and again from the start.
  for (std::size_t n = document.sheets.size() + 1; n-- > 0;) {
    // n is lowered right after it is tested, so three sheets start the loop at 4 and visit 3, 2,
    // 1, 0 without the unsigned count wrapping inside the body.
    EXPECT_EQ(document.ChartAt(n), ScannedNth(document, SheetKind::Chart, n)) << when;
  }
}

TEST(SheetNumbers, FollowChartsInsertedBeforeTheirWorksheets) {
  Document document = WithSheets({"EX1", "EX2", "EX3"});
  ExpectNumberedAsScanned(document, "read");
  auto chart = [](const std::string &name) {
    auto sheet = Sheet(name);
    sheet->content = OpaqueChartSheet{}; // counts among the chart sheets
    return sheet;
  };
  // As the run does: each copy before its worksheet, then the copy asked for by number.
  for (std::size_t i = 0; i < 3; ++i) {
    // Each chart already inserted moves the later worksheets by one, so worksheet i stands at 2 *
    // i when its turn comes: 0, 2, then 4.
    document.InsertSheet(2 * i, chart("EX" + std::to_string(i + 1) + "图"));
    EXPECT_EQ(document.ChartAt(i)->name, "EX" + std::to_string(i + 1) + "图");
    ExpectNumberedAsScanned(document, "after copy " + std::to_string(i + 1));
  }
  document.InsertSheet(0, chart("first"));
  ExpectNumberedAsScanned(document, "a chart put first");
  document.InsertSheet(document.sheets.size(), Sheet("last"));
  ExpectNumberedAsScanned(document, "a worksheet put last");
  document.EraseSheet(1);
  ExpectNumberedAsScanned(document, "a chart erased");
  // One sheet goes and one comes, both past the document's own methods. The list is seven long
  // before and after, with three charts each time, so its length alone does not show the change.
  document.sheets.erase(document.sheets.begin());
  document.sheets.push_back(chart("pushed"));
  ExpectNumberedAsScanned(document, "changed straight in the list");
}

TEST(RelationshipIds, FillTheGapsOfAPackageThenCountOn) {
  std::string xml =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"t\" Target=\"worksheets/sheet1.xml\"/>"
      "<Relationship Id=\"rId3\" Type=\"t\" Target=\"worksheets/sheet2.xml\"/>"
      "<Relationship Id=\"rId5\" Type=\"t\" Target=\"styles.xml\"/>"
      "<Relationship Id=\"R7\" Type=\"t\" Target=\"theme.xml\"/></Relationships>";
  const auto rels = ParseRelationships(xml, "xl/workbook.xml", "data.xlsx");
  ASSERT_EQ(rels.size(), 4u);
  EXPECT_EQ(FreeRelationshipId(rels), "rId2");
  RelationshipIds ids(rels);
  // rId1, rId3 and rId5 are taken, so 2 and 4 fill the gaps and counting goes on from 6. "R7" is a
  // different id and does not block rId7.
  for (const char *expected : {"rId2", "rId4", "rId6", "rId7", "rId8"}) {
    EXPECT_EQ(ids.Take(), expected);
  }
  RelationshipIds none({});
  EXPECT_EQ(none.Take(), "rId1");
  EXPECT_EQ(none.Take(), "rId2");
}

TEST(PartNames, EachStemCountsOnPastNamesReservedLater) {
  PartNames names;
  names.Reserve("xl/chartsheets/sheet1.xml");
  names.Reserve("xl/chartsheets/SHEET3.xml");
  EXPECT_EQ(names.Allocate("xl/chartsheets/sheet1.xml"), "xl/chartsheets/sheet2.xml");
  EXPECT_EQ(names.Allocate("xl/chartsheets/sheet1.xml"), "xl/chartsheets/sheet4.xml");
  names.Reserve("xl/chartsheets/sheet5.xml");
  // The number in the requested name is ignored and the next free one used: 5 was reserved after 4
  // was given out, so 6 follows. Both spellings share one count, but the new name keeps the
  // spelling asked for.
  EXPECT_EQ(names.Allocate("XL/ChartSheets/Sheet9.xml"), "XL/ChartSheets/Sheet6.xml");
  EXPECT_EQ(names.Allocate("xl/chartsheets/sheet1.xml"), "xl/chartsheets/sheet7.xml");
  // Another extension or another folder makes another stem, which starts again at 1.
  EXPECT_EQ(names.Allocate("xl/chartsheets/sheet1.bin"), "xl/chartsheets/sheet1.bin");
  EXPECT_EQ(names.Allocate("xl/drawings/sheet1.xml"), "xl/drawings/sheet1.xml");
}

TEST(PackageWriter, FindsEntriesIgnoringCaseUnderTheirStoredNames) {
  ScratchFolder folder;
  const std::string first = folder.Path("first.xlsx");
  {
    PackageWriter package(first);
    package.Put("xl/Workbook.xml", "old");
    package.Put("xl/styles.xml", "styles");
    package.Commit();
  }
  const std::string second = folder.Path("second.xlsx");
  // The second writer starts from the bytes of the first package, so its entries are there before
  // anything is put.
  PackageWriter package(second, ReadFileBytes(first));
  EXPECT_TRUE(package.Has("XL/WORKBOOK.XML"));
  package.Put("xl/workbook.xml", "new");
  package.Remove("XL/Styles.xml");
  EXPECT_FALSE(package.Has("xl/styles.xml"));
  package.Put("xl/sharedStrings.xml", "strings");
  EXPECT_TRUE(package.Has("xl/sharedstrings.xml"));
  package.Commit();

  ZipReader written(second);
  // Replacing an entry keeps the spelling it was first stored under, so xl/Workbook.xml remains,
  // now with the new content.
  EXPECT_EQ(written.names(), (std::vector<std::string>{"xl/Workbook.xml", "xl/sharedStrings.xml"}));
  EXPECT_EQ(written.Read("xl/workbook.xml"), "new");
}

TEST(DefinedNames, LocalOnesFollowTheirSheetsToTheirPlacesNow) {
  Document document = WithSheets({"A", "B", "C"});
  document.origin = DocumentOrigin::Legacy;
  for (auto &sheet : document.sheets)
    sheet->content = Worksheet{};
  // Each name is paired with the sheet it belongs to. The number inside it is the place that sheet
  // had when read, which the insert below makes out of date for C.
  document.defined_names = {{DefinedName{"OnC", "C!$A$1", std::size_t{2}}, document.sheets[2]},
                            {DefinedName{"OnA", "A!$A$1", std::size_t{0}}, document.sheets[0]},
                            {DefinedName{"Book", "A!$B$1", std::nullopt}, nullptr},
                            {DefinedName{"Gone", "X!$A$1", std::size_t{1}}, Sheet("X")}};
  auto moved = Sheet("New");
  moved->content = Worksheet{};
  document.InsertSheet(1, moved); // A New B C
  ScratchFolder folder;
  const std::string out = folder.Path("out.xlsx");
  WriteXlsxFile(document, out);
  pugi::xml_document workbook;
  ASSERT_TRUE(workbook.load_string(ReadRawEntry(out, "xl/workbook.xml")->data.c_str()));
  std::vector<std::string> names;
  for (auto node : workbook.select_nodes("//*[local-name()='definedName']")) {
    const auto local = node.node().attribute("localSheetId");
    names.push_back(std::string(node.node().attribute("name").value()) + "@" +
                    (local ? local.value() : "book"));
  }
  // Sorted because the order of the names in the file is not what is tested.
  std::sort(names.begin(), names.end());
  // C moved from place 2 to 3 and A stayed at 0. "Gone" belongs to a sheet that is not in the
  // document, so it is not written.
  EXPECT_EQ(names, (std::vector<std::string>{"Book@book", "OnA@0", "OnC@3"}));
}

} // namespace
} // namespace trevallo::workbook
