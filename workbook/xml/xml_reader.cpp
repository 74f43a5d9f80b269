#include "workbook/xml/xml_reader.h"

#include <cstring>

#include "workbook/model/file_format_error.h"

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
  // parse_default without parse_doctype keeps DTDs unread; pugixml never expands entities
  // beyond the five predefined ones and character references. A text of blanks alone (a cell
  // holding " ") is kept.
  const unsigned options =
      (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_doctype;
  const pugi::xml_parse_result result =
      document.load_buffer_inplace(xml.data(), xml.size(), options, pugi::encoding_utf8);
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

const char *LocalName(pugi::xml_node node) {
  const char *name = node.name();
  const char *colon = std::strchr(name, ':');
  return colon ? colon + 1 : name;
}

pugi::xml_node Child(pugi::xml_node parent, const char *name) {
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element && std::strcmp(LocalName(child), name) == 0) {
      return child;
    }
  }
  return {};
}

pugi::xml_attribute Attribute(pugi::xml_node node, const char *name) {
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
    const char *n = a.name();
    const char *colon = std::strchr(n, ':');
    if (std::strcmp(colon ? colon + 1 : n, name) == 0) {
      if (!colon || std::strncmp(n, "xmlns", 5) != 0) return a;
    }
  }
  return {};
}

} // namespace trevallo::workbook
