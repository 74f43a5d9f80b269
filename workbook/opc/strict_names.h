// Strict Open XML, as "Strict Open XML Spreadsheet" saves a workbook: the parts of a transitional
// package under other names. Every namespace and relationship type of its own lies under
// http://purl.oclc.org/ooxml/ and stands one to one for a transitional one, so a Strict part is
// read, and written again, as the transitional part it names.
#pragma once

#include <string>
#include <string_view>

namespace trevallo::workbook {

inline constexpr const char *kStrictNamePrefix = "http://purl.oclc.org/ooxml/";

bool HasStrictNames(std::string_view xml);

// The transitional name for a Strict one ("http://purl.oclc.org/ooxml/spreadsheetml/main" →
// "http://schemas.openxmlformats.org/spreadsheetml/2006/main"); empty for a name of another form.
std::string TransitionalName(std::string_view strict_name);

// The part (XML text) with every Strict name replaced by its transitional one, and the workbook
// element's conformance="strict" left out. Throws FileFormatError naming `path` and `part_name`
// for a Strict name that stands for none.
std::string TransitionalPart(std::string_view xml, const std::string &path,
                             const std::string &part_name);

} // namespace trevallo::workbook
