#include "workbook/xlsx/workbook_part_reader.h"

#include "workbook/xml/xml_nodes.h"
#include "workbook/xml/xml_reader.h"

namespace trevallo::workbook {

namespace {

bool IsTrue(const pugi::xml_attribute &attribute) {
  const std::string_view value = attribute.value();
  return value == "1" || value == "true";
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
  info.full_calc_on_load = IsTrue(Child(root, "calcPr").attribute("fullCalcOnLoad"));
  for (const pugi::xml_node &sheet : Child(root, "sheets").children()) {
    if (sheet.type() != pugi::node_element || LocalName(sheet) != "sheet") continue;
    info.sheets.push_back(
        WorkbookPartSheet{sheet.attribute("name").value(), Attribute(sheet, "id").value()});
  }
  return info;
}

} // namespace trevallo::workbook
