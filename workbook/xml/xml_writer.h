// Writing a parsed part back: the tree as UTF-8 text, under its own declaration.
#pragma once

#include <pugixml.hpp>
#include <string>

namespace trevallo::workbook {

// The document as UTF-8 XML without added whitespace. Its declaration is kept, made to say
// UTF-8 (whatever the part was read in); a document without one gets
// <?xml version="1.0" encoding="UTF-8" standalone="yes"?>.
std::string WrittenXml(pugi::xml_document &document);

} // namespace trevallo::workbook
