#include "workbook/xml/xml_reader.h"
#include "workbook/xml/xml_nodes.h"

#include "workbook/model/errors.h"

namespace trevallo::workbook {

namespace {

// Depth of the deepest element, walked without recursion.
int MaxDepth(pugi::xml_node root) {
  int depth = 0, deepest = 0;
  pugi::xml_node node = root.first_child();
  while (node) {
    if (node.type() == pugi::node_element) {
      ++depth;
      if (depth > deepest) deepest = depth;
      if (deepest > kMaxXmlDepth) return deepest;
      if (node.first_child()) {
        node = node.first_child();
        continue;
      }
      --depth;
    }
    while (node && !node.next_sibling()) {
      node = node.parent();
      if (!node || node == root) return deepest;
      --depth;
    }
    if (node) node = node.next_sibling();
  }
  return deepest;
}

} // namespace

void ParseXmlPart(pugi::xml_document &document, std::string &xml, const std::string &path,
                  const std::string &part_name) {
  // What keeps external and recursive entities out is pugixml itself: it has no DTD processing,
  // so it never loads an external entity and expands no entity but the five predefined ones and
  // character references; a DOCTYPE is skipped (parse_doctype, off by default, would only keep it
  // as a node). The declaration is kept for a part written back from its tree, and a text of
  // blanks alone (a cell holding " ") is kept.
  const unsigned options =
      pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;
  const pugi::xml_parse_result result =
      document.load_buffer_inplace(xml.data(), xml.size(), options, pugi::encoding_auto);
  if (!result) {
    throw FileFormatError(path, "部件 " + part_name + " 不是有效的 XML（" + result.description() +
                                    "，位置 " + std::to_string(result.offset) + "）");
  }
  if (!document.document_element()) {
    throw FileFormatError(path, "部件 " + part_name + " 没有根元素");
  }
  if (MaxDepth(document) > kMaxXmlDepth) {
    throw FileFormatError(path, "部件 " + part_name + " 的 XML 嵌套过深");
  }
}

} // namespace trevallo::workbook
