// Parsing one XML part of a package: pugixml without DTD or entity expansion, with a bound on
// nesting depth, failures as FileFormatError naming the file and the part.
#pragma once

#include <pugixml.hpp>

#include <string>

namespace trevallo::workbook {

inline constexpr int kMaxXmlDepth = 256;

// Parses `xml` in place (the buffer is modified and must outlive the document).
void ParseXmlPart(pugi::xml_document &document, std::string &xml, const std::string &path,
                  const std::string &part_name);

// The first child element whose local name (after any prefix) is `name`.
pugi::xml_node Child(pugi::xml_node parent, const char *name);
// The local name of an element ("sheet" for "x:sheet").
const char *LocalName(pugi::xml_node node);
// An attribute by local name, whatever its prefix ("r:id").
pugi::xml_attribute Attribute(pugi::xml_node node, const char *name);

} // namespace trevallo::workbook
