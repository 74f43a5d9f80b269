// Titles of a chart part (the chart title and the axis titles): rich text written the way Excel
// writes a typed title, keeping the template's text formatting.
#pragma once

#include <string>

#include "workbook/chart/chart_xml.h"

namespace trevallo::workbook::chart_text {

// Gives `title` (a c:title element) `text`, one paragraph per line. The template's paragraph and
// run properties (font, size, rotation) are kept; a title made new gets `vertical` text when it
// belongs to a vertical axis.
void WriteTitleText(pugi::xml_node title, const chart_xml::Prefixes &names, const std::string &text,
                    bool vertical);

// Makes a c:title child of `parent` (the chart or an axis) in schema order with `text`.
void SetTitle(pugi::xml_node parent, const chart_xml::Prefixes &names, chart_xml::ChildOrder order,
              const std::string &text, bool vertical);

// The text a c:title shows: its rich text, lines joined by "\n", or the cached text of a title
// taken from a cell; empty when it has none.
std::string TitleText(const pugi::xml_node &title);

} // namespace trevallo::workbook::chart_text
