#include "workbook/xlsx/workbook_part_reader.h"

#include <cstring>

#include "workbook/xml/xml_reader.h"

namespace trevallo::workbook {

namespace {

bool IsTrue(pugi::xml_attribute attribute) {
  return attribute &&
         (std::strcmp(attribute.value(), "1") == 0 || std::strcmp(attribute.value(), "true") == 0);
}

} // namespace

WorkbookPartInfo ParseWorkbookPart(std::string &xml, const std::string &path,
                                   const std::string &part_name) {
  pugi::xml_document workbook;
  ParseXmlPart(workbook, xml, path, part_name);
  const pugi::xml_node root = workbook.document_element();
  WorkbookPartInfo info;
  if (IsTrue(Child(root, "workbookPr").attribute("date1904"))) info.dates = DateSystem::Date1904;
  info.structure_locked = IsTrue(Child(root, "workbookProtection").attribute("lockStructure"));
  for (pugi::xml_node sheet : Child(root, "sheets").children()) {
    if (sheet.type() != pugi::node_element || std::strcmp(LocalName(sheet), "sheet") != 0) continue;
    info.sheets.push_back(
        WorkbookPartSheet{sheet.attribute("name").value(), Attribute(sheet, "id").value()});
  }
  return info;
}

} // namespace trevallo::workbook
