// The small parts of a Word report beside its document part: the styles its paragraphs name,
// the settings (fields updated on opening), the footer with the page number.
#pragma once

#include <string>

namespace trevallo::workbook {

std::string StylesPartXml();
std::string SettingsPartXml();
std::string FooterPartXml();

} // namespace trevallo::workbook
