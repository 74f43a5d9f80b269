// The one way the engine parses XML parts: no entity of a DTD is ever expanded or fetched, the
// nesting is bounded, and a part read in another encoding is written back as UTF-8.
#include "workbook/xml/xml_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "workbook/model/errors.h"
#include "workbook/xml/xml_nodes.h"
#include "workbook/xml/xml_writer.h"

namespace trevallo::workbook {
namespace {

std::string Nested(int depth) {
  std::string xml;
  for (int i = 0; i < depth; ++i)
    xml += "<e>";
  for (int i = 0; i < depth; ++i)
    xml += "</e>";
  return xml;
}

TEST(XmlReader, ExpandsNoEntityOfADtd) {
  std::string xml = "<?xml version=\"1.0\"?>"
                    "<!DOCTYPE r [<!ENTITY inner \"expanded\">"
                    "<!ENTITY outer SYSTEM \"file:///etc/passwd\">]>"
                    "<r><a>&inner;</a><b>&outer;</b><c>&amp;&#x41;</c></r>";
  pugi::xml_document doc;
  ParseXmlPart(doc, xml, "book.xlsx", "xl/workbook.xml");
  const pugi::xml_node root = doc.document_element();
  EXPECT_STREQ(Child(root, "a").text().get(), "&inner;");
  EXPECT_STREQ(Child(root, "b").text().get(), "&outer;");
  EXPECT_STREQ(Child(root, "c").text().get(), "&A") << "predefined and character references";
}

TEST(XmlReader, BoundsTheNesting) {
  std::string deepest = Nested(kMaxXmlDepth);
  pugi::xml_document doc;
  EXPECT_NO_THROW(ParseXmlPart(doc, deepest, "book.xlsx", "xl/workbook.xml"));
  std::string deeper = Nested(kMaxXmlDepth + 1);
  try {
    ParseXmlPart(doc, deeper, "book.xlsx", "xl/workbook.xml");
    FAIL() << "accepted";
  } catch (const FileFormatError &e) {
    EXPECT_EQ(e.path(), "book.xlsx");
    EXPECT_THAT(e.problem(), ::testing::HasSubstr("xl/workbook.xml"));
    EXPECT_THAT(e.problem(), ::testing::HasSubstr("嵌套过深"));
  }
}

TEST(XmlReader, RefusesWhatIsNoXmlNamingThePart) {
  for (std::string xml : {std::string(), std::string("<r>"), std::string("text")}) {
    pugi::xml_document doc;
    try {
      ParseXmlPart(doc, xml, "book.xlsx", "xl/styles.xml");
      FAIL() << "accepted \"" << xml << "\"";
    } catch (const FileFormatError &e) {
      EXPECT_THAT(e.problem(), ::testing::HasSubstr("xl/styles.xml"));
    }
  }
}

TEST(XmlReader, ReadsAUtf16PartAndWritesItBackAsUtf8) {
  const std::u16string text =
      u"\uFEFF<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?><r a=\"测\"> x </r>";
  std::string xml;
  for (const char16_t unit : text) {
    xml += static_cast<char>(unit & 0xFF);
    xml += static_cast<char>(unit >> 8);
  }
  pugi::xml_document doc;
  ParseXmlPart(doc, xml, "book.xlsx", "docProps/app.xml");
  EXPECT_STREQ(doc.document_element().attribute("a").value(), "测");
  EXPECT_STREQ(doc.document_element().text().get(), " x ") << "blanks around text are kept";
  EXPECT_EQ(WrittenXml(doc),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?><r a=\"测\"> x </r>");
}

TEST(XmlWriter, GivesADocumentWithoutDeclarationTheStandardOne) {
  pugi::xml_document doc;
  doc.append_child("r");
  EXPECT_EQ(WrittenXml(doc), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><r/>");
}

TEST(XmlNodes, FindsChildrenAndAttributesByLocalName) {
  std::string xml = "<x:r xmlns:x=\"urn:x\" xmlns:id=\"urn:i\" r:id=\"rId1\"><x:a/><b/></x:r>";
  pugi::xml_document doc;
  ParseXmlPart(doc, xml, "book.xlsx", "part.xml");
  const pugi::xml_node root = doc.document_element();
  EXPECT_EQ(LocalName(root), "r");
  EXPECT_STREQ(Child(root, "a").name(), "x:a");
  EXPECT_STREQ(Child(root, "b").name(), "b");
  EXPECT_FALSE(Child(root, "c"));
  EXPECT_STREQ(Attribute(root, "id").value(), "rId1") << "not the xmlns:id declaration";
}

TEST(XmlNodes, PlacesMadeChildrenInSchemaOrder) {
  std::string xml = "<c:ax xmlns:c=\"urn:c\"><c:axId/><c:crossAx/><c:extLst/></c:ax>";
  pugi::xml_document doc;
  ParseXmlPart(doc, xml, "book.xlsx", "chart.xml");
  const ChildOrder order = {"axId", "scaling", "delete", "crossAx", "crosses", "extLst"};
  pugi::xml_node axis = doc.document_element();
  EnsureChild(axis, "c:crosses", order);
  EnsureChild(axis, "c:scaling", order);
  EnsureChild(axis, "c:scaling", order); // found, not made twice
  std::string names;
  for (pugi::xml_node child : axis.children())
    names += std::string(child.name()) + " ";
  EXPECT_EQ(names, "c:axId c:scaling c:crossAx c:crosses c:extLst ");
}

} // namespace
} // namespace trevallo::workbook
