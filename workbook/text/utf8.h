// UTF-8, the encoding of every text the engine holds.
#pragma once

#include <string>

namespace trevallo::workbook {

// Appends the code point `c` (at most U+10FFFF) to `out` as UTF-8.
void AppendUtf8(char32_t c, std::string &out);

} // namespace trevallo::workbook
