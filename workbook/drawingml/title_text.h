// Titles of a chart part (the chart title and the axis titles): rich text written the way Excel
// writes a typed title, keeping the template's text formatting.
#pragma once

#include <string>

#include "workbook/drawingml/chart_xml.h"

namespace trevallo::workbook::chart_text {

// Gives `title` (a c:title element) `text`, one paragraph per line. The template's paragraph and
// run properties (font, size, rotation) are kept; a title made new gets `vertical` text when it
// belongs to a vertical axis.
void WriteTitleText(pugi::xml_node title, const chart_xml::Prefixes &names, const std::string &text,
                    bool vertical);

} // namespace trevallo::workbook::chart_text
