#include "workbook/embedded/result_workbook.h"

#include <stdexcept>

#include "workbook/model/sheet_name.h"
#include "workbook/opc/content_types.h"
#include "workbook/xlsx/xlsx_writer.h"

namespace trevallo::workbook {

ResultWorkbook::ResultWorkbook(std::shared_ptr<const Document> document)
    : document_(std::move(document)) {}

const std::string &ResultWorkbook::path() const { return document_->path; }

std::vector<ResultSheet> ResultWorkbook::Sheets() const {
  std::vector<ResultSheet> out;
  for (const auto &sheet : document_->sheets)
    out.push_back(ResultSheet{sheet->name, sheet->kind()});
  return out;
}

const std::vector<Cell> &ResultWorkbook::Cells(const std::string &worksheet) const {
  auto sheet = document_->SheetNamed(worksheet);
  const Worksheet *found = sheet ? sheet->worksheet() : nullptr;
  if (!found) throw std::out_of_range("no worksheet named " + worksheet);
  return found->cells;
}

const chart::ChartModel &ResultWorkbook::ChartModelOf(const std::string &chart_sheet) const {
  auto sheet = document_->SheetNamed(chart_sheet);
  const ChartSheet *found = sheet ? sheet->chart_sheet() : nullptr;
  if (!found) throw std::out_of_range("no chart sheet named " + chart_sheet);
  return found->chart.Model();
}

ChartState ResultWorkbook::Chart(const std::string &chart_sheet) const {
  return ChartStateOf(ChartModelOf(chart_sheet));
}

void ResultWorkbook::SaveAs(const std::string &path) const { WriteXlsxFile(*document_, path); }

bool ResultWorkbook::HasMacros() const {
  return document_->workbook_content_type == kTypeMacroWorkbook ||
         document_->workbook_content_type == kTypeMacroTemplate;
}

} // namespace trevallo::workbook
