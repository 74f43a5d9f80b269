// The fast scan of worksheet parts against the general reader: on every worksheet part of every
// package fixture, fed in pieces of many sizes (so that every token straddles a boundary
// somewhere), the fast scan either leaves the part to the general reader or gives exactly its
// cells; on parts written here, it takes what the job reads and leaves the rest.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <variant>

#include "tests/workbook/support/workbook_test_support.h"
#include "workbook/model/errors.h"
#include "workbook/opc/zip_reader.h"
#include "workbook/xlsx/worksheet_fast_scan.h"
#include "workbook/xlsx/worksheet_reader.h"

namespace trevallo::workbook {
namespace {

namespace fs = std::filesystem;

const std::string kPath = "data.xlsx";
const std::string kPart = "xl/worksheets/sheet1.xml";

struct Sources {
  std::vector<CellText> shared{CellText("共享"), CellText(""), CellText("测点")};
  CellStyles styles{{false, true, false, true}, {"", "yyyy-mm-dd", "", "m/d"}};
  WorksheetSource Of(const std::string &path, const std::string &part) const {
    return WorksheetSource{shared, styles, DateSystem::Date1900, path, part};
  }
};

// The fast scan of `xml` given `piece` bytes at a time.
std::optional<WorksheetCells> Scan(const std::string &xml, std::size_t piece,
                                   const WorksheetSource &source) {
  std::size_t at = 0;
  return ScanWorksheetCells(
      [&](char *out, std::size_t capacity) {
        const std::size_t n = std::min({piece, capacity, xml.size() - at});
        std::memcpy(out, xml.data() + at, n);
        at += n;
        return n;
      },
      source, xml.size());
}

// Values compare as they are held: a number by its bits (signed zeros apart).
bool SameCell(const Cell &a, const Cell &b) {
  if (a.row != b.row || a.column != b.column || a.is_date != b.is_date) return false;
  if (a.value.index() != b.value.index()) return false;
  if (const double *x = std::get_if<double>(&a.value)) {
    const double y = std::get<double>(b.value);
    return std::memcmp(x, &y, sizeof y) == 0;
  }
  return a.value == b.value;
}

// What the general reader gives, or nothing when it refuses the part.
std::optional<WorksheetCells> General(const std::string &xml, const WorksheetSource &source) {
  try {
    return ReadWorksheetCells(xml, source);
  } catch (const FileFormatError &) {
    return std::nullopt;
  }
}

// Whether the fast scan, in pieces of every size tried, agrees with the general reader; true
// when it took the part (in every size alike).
bool ScanAgrees(const std::string &xml, const WorksheetSource &source) {
  const std::optional<WorksheetCells> general = General(xml, source);
  std::optional<bool> taken;
  for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{4096},
                            std::size_t{100000}, xml.size() + 1}) {
    SCOPED_TRACE("pieces of " + std::to_string(piece));
    const std::optional<WorksheetCells> fast = Scan(xml, piece, source);
    if (taken) {
      EXPECT_EQ(*taken, fast.has_value()) << "taken in some piece sizes only";
    }
    taken = fast.has_value();
    if (!fast) continue;
    EXPECT_TRUE(general) << "the fast scan took a part the general reader refuses";
    if (!general) continue;
    EXPECT_EQ(fast->formulas_without_result, general->formulas_without_result);
    EXPECT_EQ(fast->cells.size(), general->cells.size());
    EXPECT_EQ(fast->styles, general->styles) << "the cells' formats differ";
    for (std::size_t i = 0; i < std::min(fast->cells.size(), general->cells.size()); ++i) {
      if (!SameCell(fast->cells[i], general->cells[i])) {
        ADD_FAILURE() << "cell " << i << " differs";
        break;
      }
    }
  }
  return taken.value_or(false);
}

TEST(WorksheetFastScan, GivesTheGeneralReadersCellsOnEveryFixture) {
  const Sources sources;
  const std::regex worksheet("(^|/)worksheets/[^/]+\\.xml$", std::regex::icase);
  std::size_t parts = 0, taken = 0;
  bool data3_taken = false;
  for (const auto &entry : fs::recursive_directory_iterator(core_testing::Fixture(""))) {
    if (!entry.is_regular_file()) continue;
    const std::string path = entry.path().string();
    if (!ZipReader::HasSignature(core_testing::ReadFileBytes(path).substr(0, 4))) continue;
    std::optional<ZipReader> zip;
    try {
      zip.emplace(path);
    } catch (const FileFormatError &) {
      continue; // a damaged container, which no worksheet is read from
    }
    for (const std::string &name : zip->names()) {
      if (!std::regex_search(name, worksheet)) continue;
      std::string xml;
      try {
        xml = zip->Read(name);
      } catch (const FileFormatError &) {
        continue;
      }
      SCOPED_TRACE(path + " " + name);
      ++parts;
      const bool fast = ScanAgrees(xml, sources.Of(path, name));
      taken += fast;
      if (fast && entry.path().filename() == "data3.xlsx") data3_taken = true;
    }
  }
  EXPECT_GT(parts, 40u);
  // XlsxWriter's data workbooks are what the fast scan is for.
  EXPECT_TRUE(data3_taken);
  EXPECT_GT(taken, parts / 2);
}

struct PartCase {
  const char *name;
  std::string xml;
  bool taken; // by the fast scan
};

std::string Sheet(const std::string &inside) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\">"
         "<dimension ref=\"A1:B3\"/><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>"
         "<sheetData>" +
         inside + "</sheetData><pageMargins left=\"0.7\" right=\"0.7\"/></worksheet>";
}

TEST(WorksheetFastScan, TakesWhatTheJobReadsAndLeavesTheRest) {
  const Sources sources;
  const std::string plain = "<row r=\"1\" spans=\"1:2\" x14ac:dyDescent=\"0.25\">"
                            "<c r=\"A1\" t=\"s\"><v>2</v></c><c r=\"B1\" t=\"s\"><v>0</v></c></row>"
                            "<row r=\"2\"><c r=\"A2\" s=\"1\"><v>36526.375</v></c>"
                            "<c r=\"B2\"><v>-1.25E-3</v></c></row>";
  const PartCase cases[] = {
      {"numbers, dates and shared strings", Sheet(plain), true},
      {"a byte order mark, comments and blanks", "\xEF\xBB\xBF" + Sheet(plain) + "<!-- end -->\n",
       true},
      {"texts, logicals, cells without r, rows without r, empty cells",
       Sheet("<row><c t=\"str\"><v>a b</v></c><c t=\"b\"><v>0</v></c><c s=\"1\"/>"
             "<c t=\"s\"></c></row><row><c><v> 7 </v><v>8</v></c></row>"),
       true},
      {"prefixed elements, single quotes, blanks in tags",
       "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
       "<x:sheetData ><x:row r='4' ><x:c r = 'C4' s='3' ><x:v>1</x:v ></x:c></x:row>"
       "</x:sheetData></x:worksheet>",
       true},
      {"cell references in every form the general reader takes",
       Sheet("<row r=\"1\"><c r=\"$B$1\"><v>1</v></c><c r=\"c1\"><v>2</v></c>"
             "<c r=\"D01\"><v>3</v></c><c r=\"XFD1\"><v>4</v></c></row><row r=\"1048576\">"
             "<c r=\"A1048576\"><v>5</v></c><c r=\"AB0012\"><v>6</v></c></row>"),
       true},
      {"a reference past the last row", Sheet("<row><c r=\"A1048577\"><v>1</v></c></row>"), false},
      {"a reference of four letters", Sheet("<row><c r=\"AAAA1\"><v>1</v></c></row>"), false},
      {"a formula", Sheet("<row r=\"1\"><c r=\"A1\"><f>1+1</f><v>2</v></c></row>"), false},
      {"inline strings, of runs too, and one without <is>",
       Sheet("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>日期</t></is></c>"
             "<c t=\"inlineStr\"><is><r><t>a</t><t>x</t></r><r><t>b</t></r></is></c>"
             "<c t=\"inlineStr\"/><c t=\"inlineStr\"><is><t></t></is><is><t>2</t></is></c></row>"),
       true},
      {"an error value", Sheet("<row r=\"1\"><c r=\"A1\" t=\"e\"><v>#N/A</v></c></row>"), false},
      {"a reference in a value", Sheet("<row r=\"1\"><c r=\"A1\" t=\"str\"><v>&amp;</v></c></row>"),
       false},
      {"CDATA", Sheet("<row r=\"1\"><c r=\"A1\"><v><![CDATA[1]]></v></c></row>"), false},
      // What the general reader refuses, the fast scan leaves to it.
      {"an end tag that does not match", Sheet("<row r=\"1\"><c r=\"A1\"><v>1</v></row>"), false},
      {"a cell beyond XFD", Sheet("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"), false},
      {"a row beyond the last", Sheet("<row r=\"1048577\"><c><v>1</v></c></row>"), false},
      {"a shared string that is not there", Sheet("<row r=\"1\"><c t=\"s\"><v>3</v></c></row>"),
       false},
      {"no number", Sheet("<row r=\"1\"><c><v>1,5</v></c></row>"), false},
      {"a repeated attribute", Sheet("<row r=\"1\"><c r=\"A1\" r=\"A1\"><v>1</v></c></row>"),
       false},
      {"a part cut short", Sheet(plain).substr(0, 300), false},
      {"text after the root", Sheet(plain) + "x", false},
      {"a second root", Sheet(plain) + "<worksheet/>", false},
      {"a DTD", "<!DOCTYPE worksheet>" + Sheet(plain), false},
      {"no root", "<?xml version=\"1.0\"?>", false},
      {"nothing", "", false},
  };
  for (const PartCase &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ScanAgrees(c.xml, sources.Of(kPath, kPart)), c.taken);
  }
}

// A value or comment longer than the scan's buffer is left to the general reader, as are elements
// deeper than it takes.
TEST(WorksheetFastScan, LeavesWhatOutgrowsItsBuffer) {
  const Sources sources;
  const std::string long_text(std::size_t{3} << 20, 'a');
  EXPECT_FALSE(ScanAgrees(Sheet("<row><c t=\"str\"><v>" + long_text + "</v></c></row>"),
                          sources.Of(kPath, kPart)));
  std::string deep;
  for (int i = 0; i < 300; ++i)
    deep += "<a>";
  EXPECT_FALSE(ScanAgrees(Sheet("<row><c><v>1</v></c></row>" + deep), sources.Of(kPath, kPart)));
  EXPECT_FALSE(ScanAgrees(Sheet("<row><c><v>1</v></c></row>") + "<!--" + long_text + "-->",
                          sources.Of(kPath, kPart)));
  // A long text the cells do not read is taken in pieces.
  const std::string blanks(std::size_t{3} << 20, ' ');
  EXPECT_TRUE(
      ScanAgrees(Sheet("<row><c><v>1</v></c>" + blanks + "</row>"), sources.Of(kPath, kPart)));
}

} // namespace
} // namespace trevallo::workbook
