// What the engine needs of styles.xml: which cell formats (cellXfs, by index) show dates, and
// their number format codes.
#pragma once

#include <string>
#include <vector>

namespace trevallo::workbook {

// date_styles[i] is true when cell format i shows its number as a date or time.
struct CellStyles {
  std::vector<bool> date_styles;
  std::vector<std::string> format_codes; // parallel to date_styles; "" for General
  bool IsDate(std::size_t style) const { return style < date_styles.size() && date_styles[style]; }
};

// Parses styles.xml (in place). Throws FileFormatError.
CellStyles ParseCellStyles(std::string &xml, const std::string &path, const std::string &part_name);

} // namespace trevallo::workbook
