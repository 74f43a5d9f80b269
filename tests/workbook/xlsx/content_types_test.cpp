// The package's content types: overrides found by part name ignoring ASCII case, one per part.
#include "workbook/opc/content_types.h"

#include <gtest/gtest.h>

namespace trevallo::workbook {
namespace {

ContentTypes Read(std::string xml) { return ContentTypes(xml, "test.xlsx"); }

const char *kTypes = R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
  <Default Extension="XML" ContentType="application/xml"/>
  <Override PartName="/xl/Workbook.xml" ContentType="main"/>
  <Override PartName="/XL/WORKBOOK.XML" ContentType="second"/>
  <Override PartName="/xl/charts/chart1.xml" ContentType="chart"/>
</Types>)";

TEST(ContentTypes, OverridesAreFoundIgnoringCaseAndThePartsFirstOneHolds) {
  const ContentTypes types = Read(kTypes);
  EXPECT_EQ(types.TypeOf("xl/workbook.xml"), "main");
  EXPECT_EQ(types.TypeOf("XL/Workbook.XML"), "main");
  EXPECT_EQ(types.TypeOf("xl/charts/CHART1.xml"), "chart");
  EXPECT_EQ(types.TypeOf("xl/styles.xml"), "application/xml"); // the default of its extension
  EXPECT_EQ(types.TypeOf("xl/media/image1"), "");
  EXPECT_EQ(types.TypeOf("xl.d/image1"), ""); // a dot in a folder name is no extension
}

TEST(ContentTypes, AnOverrideIsSetAndRemovedUnderTheNameItIsStoredWith) {
  ContentTypes types = Read(kTypes);
  types.SetOverride("/XL/CHARTS/chart1.xml", "changed");
  types.SetOverride("/xl/chartsheets/sheet1.xml", "added");
  types.RemoveOverride("xl/WORKBOOK.xml");
  EXPECT_EQ(types.TypeOf("xl/charts/chart1.xml"), "changed");
  EXPECT_EQ(types.TypeOf("xl/workbook.xml"), "application/xml");
  const std::string xml = types.ToXml();
  EXPECT_NE(xml.find(R"(<Override PartName="/xl/charts/chart1.xml" ContentType="changed"/>)"),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find(R"(<Override PartName="/xl/chartsheets/sheet1.xml" ContentType="added"/>)"),
            std::string::npos)
      << xml;
  EXPECT_EQ(xml.find("orkbook"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("CHARTS"), std::string::npos) << xml;
}

} // namespace
} // namespace trevallo::workbook
