// Worksheets read side by side: the workbook read on every core holds the cells it holds when read
// on one, and of several bad worksheets the first in the workbook's order is the one reported,
// however soon a later one fails (a large bad part first, small bad ones after it).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <variant>

#if defined(__linux__)
#include <sched.h>
#endif

#include "tests/workbook/support/workbook_test_support.h"
#include "workbook/model/errors.h"
#include "workbook/opc/package_writer.h"
#include "workbook/opc/usable_cores.h"
#include "workbook/open/open_workbook.h"

namespace trevallo::workbook {
namespace {

using namespace core_testing;

constexpr int kSheets = 24;

// Row after row of a date and a reading; every fourth sheet has a formula, which the general
// reader reads, the others the fast scan. `tail` ends the sheet's data.
std::string WorksheetXml(int sheet, int rows, const std::string &tail) {
  std::string xml = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/"
                    "main\"><sheetData>";
  for (int r = 1; r <= rows; ++r) {
    const std::string n = std::to_string(r);
    xml += "<row r=\"" + n + "\"><c r=\"A" + n + "\" s=\"1\"><v>" + std::to_string(36526 + r) +
           "</v></c><c r=\"B" + n + "\"><v>" + std::to_string(sheet * 1000 + r) + ".5</v></c>";
    if (sheet % 4 == 0 && r == 1) xml += "<c r=\"C1\"><f>B1*2</f><v>3</v></c>";
    xml += "</row>";
  }
  return xml + tail + "</sheetData></worksheet>";
}

// A workbook of kSheets worksheets; `bad` gives a sheet's tail that breaks it ("" for a sound one).
void WriteWorkbook(const std::string &path, const std::function<std::string(int)> &bad) {
  PackageWriter package(path);
  std::string types = "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                      "content-types\"><Default Extension=\"rels\" ContentType=\"application/"
                      "vnd.openxmlformats-package.relationships+xml\"/><Override "
                      "PartName=\"/xl/workbook.xml\" ContentType=\"application/"
                      "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
  std::string sheets, rels;
  for (int i = 1; i <= kSheets; ++i) {
    const std::string n = std::to_string(i);
    types += "<Override PartName=\"/xl/worksheets/sheet" + n +
             ".xml\" ContentType=\"application/"
             "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    sheets += "<sheet name=\"P" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    rels += "<Relationship Id=\"rId" + n +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "worksheet\" Target=\"worksheets/sheet" +
            n + ".xml\"/>";
    // Sizes that differ, so that the side readers finish out of order; sheet 4 the largest.
    const int rows = i == 4 ? 20000 : 50 + (i % 5) * 400;
    package.Put("xl/worksheets/sheet" + n + ".xml", WorksheetXml(i, rows, bad(i)));
  }
  package.Put("[Content_Types].xml", types + "</Types>");
  package.Put("_rels/.rels",
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
              "relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats."
              "org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
              "</Relationships>");
  package.Put("xl/workbook.xml",
              "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
              "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
              "<sheets>" +
                  sheets + "</sheets></workbook>");
  package.Put("xl/_rels/workbook.xml.rels",
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
              "relationships\">" +
                  rels + "</Relationships>");
  package.Commit();
}

// For its lifetime the process runs on one core only (where the system lets it choose).
class OneCore {
public:
  OneCore() {
#if defined(__linux__)
    if (sched_getaffinity(0, sizeof before_, &before_) != 0) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &before_)) {
        CPU_SET(cpu, &one);
        break;
      }
    }
    active_ = sched_setaffinity(0, sizeof one, &one) == 0;
#endif
  }
  ~OneCore() {
#if defined(__linux__)
    if (active_) sched_setaffinity(0, sizeof before_, &before_);
#endif
  }
  bool active() const { return active_; }

private:
#if defined(__linux__)
  cpu_set_t before_;
#endif
  bool active_ = false;
};

TEST(ParallelRead, EveryCoreReadsTheCellsOneCoreReads) {
  ScratchFolder folder;
  const std::string path = folder.Path("many.xlsx");
  WriteWorkbook(path, [](int) { return ""; });
  const Document all = OpenWorkbookFile(path);
  Document one;
  {
    OneCore pinned;
    if (!pinned.active() || UsableCores() != 1) GTEST_SKIP() << "the process cannot be pinned";
    one = OpenWorkbookFile(path);
  }
  ASSERT_EQ(all.sheets.size(), static_cast<std::size_t>(kSheets));
  ASSERT_EQ(one.sheets.size(), all.sheets.size());
  for (std::size_t s = 0; s < all.sheets.size(); ++s) {
    SCOPED_TRACE(all.sheets[s]->name);
    const auto &a = std::get<Worksheet>(all.sheets[s]->content);
    const auto &b = std::get<Worksheet>(one.sheets[s]->content);
    ASSERT_EQ(a.cells.size(), b.cells.size());
    EXPECT_EQ(a.formulas_without_result, b.formulas_without_result);
    for (std::size_t i = 0; i < a.cells.size(); ++i) {
      ASSERT_EQ(a.cells[i].row, b.cells[i].row);
      ASSERT_EQ(a.cells[i].column, b.cells[i].column);
      ASSERT_EQ(a.cells[i].is_date, b.cells[i].is_date);
      ASSERT_TRUE(a.cells[i].value == b.cells[i].value);
    }
  }
  // The readings are where they were written: sheet P7's first reading.
  const auto &p7 = std::get<Worksheet>(all.sheets[6]->content);
  ASSERT_GE(p7.cells.size(), 2u);
  EXPECT_EQ(std::get<double>(p7.cells[1].value), 7001.5);
}

TEST(ParallelRead, TheFirstBadWorksheetInOrderIsReported) {
  if (UsableCores() < 2) GTEST_SKIP() << "one core: nothing is read side by side";
  ScratchFolder folder;
  const std::string path = folder.Path("bad.xlsx");
  // Sheet 4 is among the largest and fails at its end; 9, 14 and 19 are small and fail at once.
  WriteWorkbook(path, [](int sheet) -> std::string {
    if (sheet == 4) return "<row r=\"5000\"><c r=\"A5000\"><v>1</v></row>";
    if (sheet == 9 || sheet == 14 || sheet == 19) return "<row><c r=\"ZZZZ1\"><v>1</v></c></row>";
    return "";
  });
  for (int run = 0; run < 20; ++run) {
    try {
      OpenWorkbookFile(path);
      FAIL() << "the bad workbook was read";
    } catch (const FileFormatError &e) {
      ASSERT_NE(std::string(e.what()).find("xl/worksheets/sheet4.xml"), std::string::npos)
          << e.what();
    }
  }
}

} // namespace
} // namespace trevallo::workbook
