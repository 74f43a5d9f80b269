// The shared string table (xl/sharedStrings.xml): plain and rich-text entries.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace trevallo::workbook {

inline constexpr std::size_t kMaxSharedStrings = 16u << 20;

// Every <si> as its text: <t>, or the <t> of its runs joined; phonetic runs are not text.
// Throws FileFormatError for bad XML or more than kMaxSharedStrings entries.
std::vector<std::string> ParseSharedStrings(std::string &xml, const std::string &path,
                                            const std::string &part_name);

} // namespace trevallo::workbook
