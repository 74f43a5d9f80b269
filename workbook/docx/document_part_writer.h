// The document part (word/document.xml) of a Word report: the cover, the list of figures as a
// TOC field, a figure a page with its caption (a SEQ field numbering it), the tables, and the
// sections (A4: the figures upright, the tables across) with the footer that numbers the pages.
#pragma once

#include <string>
#include <vector>

#include "workbook/docx/word_document.h"

namespace trevallo::workbook {

// `figure_ids`: the relationship id of each figure's picture, in order; `footer_id`: the footer's.
std::string DocumentPartXml(const WordReport &report, const std::vector<std::string> &figure_ids,
                            const std::string &footer_id);

// A4 in twentieths of a point, and the margins every section has.
inline constexpr int kA4ShortTwips = 11906;
inline constexpr int kA4LongTwips = 16838;
inline constexpr int kMarginTwips = 1134; // 2 cm

} // namespace trevallo::workbook
