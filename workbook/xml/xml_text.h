// Text that goes into XML written by the engine: escaped, and free of characters XML 1.0 forbids.
#pragma once

#include <string>
#include <string_view>

namespace trevallo::workbook {

// Escapes & < > " ' for text and attribute values; control characters that XML cannot hold are
// written as Excel does, "_x000B_".
void AppendEscaped(std::string &out, std::string_view text);
std::string Escaped(std::string_view text);

// The XML declaration every part starts with.
inline constexpr const char *kXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

} // namespace trevallo::workbook
