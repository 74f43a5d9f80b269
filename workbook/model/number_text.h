// A number as a workbook file writes it (a cell's <v>, a chart cache's value): a decimal with an
// optional sign, fraction and exponent ("-12", ".5", "1.", "1E+300"), blanks around it allowed.
// Nothing else is a number: no "nan", "inf", hexadecimal or second sign, and nothing beyond a
// double's range. The process's locale plays no part.
#pragma once

#include <optional>
#include <string_view>

namespace trevallo::workbook {

std::optional<double> ParseNumberText(std::string_view text);

} // namespace trevallo::workbook
