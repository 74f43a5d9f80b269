// Readings that a chart does not show as they look: formulas saved without their results, dates
// in the X range and numbers in the Y range stored as text. The run charts them as the
// application would (blank, as text categories, as no number); the survey counts them per
// worksheet so that the log can say so.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "workbook/document/document.h"
#include "workbook/model/cell_reference.h"

namespace trevallo::workbook {

struct ReadingSurvey {
  std::string worksheet;
  std::size_t formulas_without_result = 0; // anywhere in the worksheet
  std::size_t dates_as_text = 0;           // texts inside the X area that read as dates
  std::size_t numbers_as_text = 0;         // texts inside the Y area that read as numbers
};

// One entry per worksheet, in sheet order, for the worksheets with something to count. Texts are
// read as typed entries: "5.17" is a number; "2000-1-31", "2000年1月31日" and
// "2000-01-31 00:00:00" are dates.
std::vector<ReadingSurvey> SurveyReadings(const Document &document, const CellArea &x_area,
                                          const CellArea &y_area);

} // namespace trevallo::workbook
