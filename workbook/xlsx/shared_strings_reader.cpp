#include "workbook/xlsx/shared_strings_reader.h"

#include "workbook/model/errors.h"
#include "workbook/xml/xml_nodes.h"
#include "workbook/xml/xml_reader.h"

namespace trevallo::workbook {

std::vector<std::string> ParseSharedStrings(std::string &xml, const std::string &path,
                                            const std::string &part_name) {
  pugi::xml_document doc;
  ParseXmlPart(doc, xml, path, part_name);
  std::vector<std::string> strings;
  for (pugi::xml_node si : doc.document_element().children()) {
    if (LocalName(si) != "si") continue;
    if (strings.size() >= kMaxSharedStrings) {
      throw FileFormatError(path, "共享字符串表的条目过多");
    }
    std::string text;
    for (pugi::xml_node piece : si.children()) {
      const std::string_view name = LocalName(piece);
      if (name == "t") {
        text += piece.text().get();
      } else if (name == "r") {
        text += Child(piece, "t").text().get();
      }
    }
    strings.push_back(std::move(text));
  }
  return strings;
}

} // namespace trevallo::workbook
