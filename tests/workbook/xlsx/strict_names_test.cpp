// Strict Open XML names and the transitional ones they stand for; a Strict package read as the
// transitional package it was made from.
#include <gtest/gtest.h>

#include "tests/workbook/support/workbook_test_support.h"
#include "workbook/model/errors.h"
#include "workbook/opc/strict_names.h"
#include "workbook/open/open_workbook.h"

namespace trevallo::workbook {
namespace {

using core_testing::Fixture;

struct NameCase {
  const char *label;
  const char *strict;
  const char *transitional; // "" for none
};

class StrictNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(StrictNames, StandForTheirTransitionalNames) {
  EXPECT_EQ(TransitionalName(GetParam().strict), GetParam().transitional);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StrictNames,
    ::testing::Values(
        NameCase{"spreadsheetml", "http://purl.oclc.org/ooxml/spreadsheetml/main",
                 "http://schemas.openxmlformats.org/spreadsheetml/2006/main"},
        NameCase{"chart", "http://purl.oclc.org/ooxml/drawingml/chart",
                 "http://schemas.openxmlformats.org/drawingml/2006/chart"},
        NameCase{"relationships_namespace",
                 "http://purl.oclc.org/ooxml/officeDocument/relationships",
                 "http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
        NameCase{"worksheet_type",
                 "http://purl.oclc.org/ooxml/officeDocument/relationships/worksheet",
                 "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet"},
        NameCase{"extended_properties_type",
                 "http://purl.oclc.org/ooxml/officeDocument/relationships/extendedProperties",
                 "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                 "extended-properties"},
        NameCase{"extended_properties_namespace",
                 "http://purl.oclc.org/ooxml/officeDocument/extendedProperties",
                 "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties"},
        NameCase{"core_properties_type",
                 "http://purl.oclc.org/ooxml/officeDocument/relationships/metadata/core-properties",
                 "http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
                 "core-properties"},
        NameCase{"one_segment", "http://purl.oclc.org/ooxml/spreadsheetml", ""},
        NameCase{"three_segments", "http://purl.oclc.org/ooxml/a/b/c", ""},
        NameCase{"empty_type", "http://purl.oclc.org/ooxml/officeDocument/relationships/", ""},
        NameCase{"transitional", "http://schemas.openxmlformats.org/spreadsheetml/2006/main", ""}),
    [](const auto &info) { return std::string(info.param.label); });

TEST(StrictPart, NamesReplacedAndTheConformanceLeftOut) {
  const std::string strict =
      "<x:workbook conformance=\"strict\" "
      "xmlns:x=\"http://purl.oclc.org/ooxml/spreadsheetml/main\" "
      "xmlns:r='http://purl.oclc.org/ooxml/officeDocument/relationships'><x:sheets>"
      "<x:sheet name=\"http://purl.oclc.org/ooxml/ in a name\" r:id=\"rId1\"/></x:sheets>"
      "<x:t>http://purl.oclc.org/ooxml/spreadsheetml/main</x:t></x:workbook>";
  EXPECT_EQ(TransitionalPart(strict, "book.xlsx", "xl/workbook.xml"),
            "<x:workbook xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships'>"
            "<x:sheets><x:sheet name=\"http://purl.oclc.org/ooxml/ in a name\" r:id=\"rId1\"/>"
            "</x:sheets><x:t>http://purl.oclc.org/ooxml/spreadsheetml/main</x:t></x:workbook>")
      << "texts that are no names stay";
}

TEST(StrictPart, ANameThatStandsForNoneIsRefusedNamingThePart) {
  try {
    TransitionalPart("<a xmlns=\"http://purl.oclc.org/ooxml/odd\"/>", "book.xlsx", "xl/x.xml");
    FAIL() << "accepted";
  } catch (const FileFormatError &e) {
    EXPECT_EQ(e.path(), "book.xlsx");
    EXPECT_NE(e.problem().find("xl/x.xml"), std::string::npos) << e.what();
    EXPECT_NE(e.problem().find("http://purl.oclc.org/ooxml/odd"), std::string::npos) << e.what();
  }
}

TEST(StrictPackage, ReadsAsTheTransitionalPackageItWasMadeFrom) {
  const Document strict = OpenWorkbookFile(Fixture("cli/openpyxl_strict.xlsx"));
  const Document twin = OpenWorkbookFile(Fixture("cli/openpyxl_strict_twin.xlsx"));
  EXPECT_TRUE(strict.source_strict);
  EXPECT_FALSE(twin.source_strict);
  EXPECT_EQ(strict.workbook_content_type, twin.workbook_content_type);
  ASSERT_EQ(strict.sheets.size(), 2u);
  ASSERT_EQ(twin.sheets.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(twin.sheets[i]->name);
    EXPECT_EQ(strict.sheets[i]->name, twin.sheets[i]->name);
    ASSERT_NE(strict.sheets[i]->worksheet(), nullptr) << "not read as a worksheet";
    const auto &a = strict.sheets[i]->worksheet()->cells;
    const auto &b = twin.sheets[i]->worksheet()->cells;
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t k = 0; k < a.size(); ++k) {
      EXPECT_EQ(a[k].value, b[k].value);
      EXPECT_EQ(a[k].is_date, b[k].is_date);
    }
  }
  const Document strict_template = OpenWorkbookFile(Fixture("cli/strict_template.xltx"));
  ASSERT_NE(strict_template.ChartAt(0), nullptr);
  const auto &model = strict_template.ChartAt(0)->chart_sheet()->chart.Model();
  ASSERT_TRUE(model.title.has_value()) << "the chart part was not read as a chart";
  EXPECT_EQ(model.title->text, "模版标题");
}

} // namespace
} // namespace trevallo::workbook
