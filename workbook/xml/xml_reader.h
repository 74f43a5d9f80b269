// Parsing one XML part of a package, the one way every reader of the engine parses XML: pugixml
// with the declaration kept, a bound on nesting depth, and failures as FileFormatError naming the
// file and the part.
#pragma once

#include <pugixml.hpp>
#include <string>

namespace trevallo::workbook {

// Parts nest some 20 elements deep; far more is a damaged or hostile part.
inline constexpr int kMaxXmlDepth = 256;

// Parses `xml` in place (the buffer is modified and must outlive the document), in whatever
// encoding it declares. Throws FileFormatError naming `path` and `part_name` for XML that is not
// well-formed, has no root element or nests deeper than kMaxXmlDepth.
void ParseXmlPart(pugi::xml_document &document, std::string &xml, const std::string &path,
                  const std::string &part_name);

} // namespace trevallo::workbook
