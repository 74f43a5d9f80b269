#include "workbook/embedded/reading_survey.h"

#include <variant>

#include "workbook/model/typed_entry.h"

namespace trevallo::workbook {

namespace {

// Calls `visit` with the text of every text cell inside `area`.
template <class Visit>
void ForEachTextIn(const Worksheet &sheet, const CellArea &area, Visit visit) {
  const std::uint32_t last_row = area.whole_columns ? kMaxRows - 1 : area.last_row;
  sheet.ForEachIn(area.whole_columns ? 0 : area.first_row, last_row, area.first_column,
                  area.last_column, [&](const Cell &cell) {
                    if (const auto *text = std::get_if<CellText>(&cell.value)) visit(text->view());
                  });
}

} // namespace

std::vector<ReadingSurvey> SurveyReadings(const Document &document, const CellArea &x_area,
                                          const CellArea &y_area) {
  std::vector<ReadingSurvey> found;
  for (const auto &sheet : document.sheets) {
    const Worksheet *worksheet = sheet->worksheet();
    if (!worksheet) continue;
    ReadingSurvey survey;
    survey.worksheet = sheet->name;
    survey.formulas_without_result = worksheet->formulas_without_result;
    ForEachTextIn(*worksheet, x_area, [&](std::string_view text) {
      if (ReadTypedDate(text, document.dates)) ++survey.dates_as_text;
    });
    ForEachTextIn(*worksheet, y_area, [&](std::string_view text) {
      if (ReadTypedNumber(text)) ++survey.numbers_as_text;
    });
    if (survey.formulas_without_result || survey.dates_as_text || survey.numbers_as_text) {
      found.push_back(std::move(survey));
    }
  }
  return found;
}

} // namespace trevallo::workbook
