// A workbook as a run left it in the embedded engine: its sheets in order, the cells of its
// worksheets, each chart's settings, and saving it as .xlsx.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "workbook/chart/chart_model.h"
#include "workbook/document/document.h"
#include "workbook/embedded/chart_state.h"

namespace trevallo::workbook {

struct ResultSheet {
  std::string name;
  SheetKind kind = SheetKind::Worksheet;
};

class ResultWorkbook {
public:
  explicit ResultWorkbook(std::shared_ptr<const Document> document);

  const std::string &path() const; // the file it was opened from
  std::vector<ResultSheet> Sheets() const;
  // The cells of a worksheet, sorted by row then column. Throws std::out_of_range for a name
  // that is no worksheet of the workbook.
  const std::vector<Cell> &Cells(const std::string &worksheet) const;
  // The settings of a chart sheet's chart in the terms of Excel's object model. Throws
  // std::out_of_range like Cells.
  ChartState Chart(const std::string &chart_sheet) const;
  // A chart sheet's chart model, as the chart part would be written. Throws std::out_of_range
  // like Cells; the reference lives as long as the workbook.
  const chart::ChartModel &ChartModelOf(const std::string &chart_sheet) const;
  // Writes the workbook as .xlsx to `path`, through a temporary file beside it: `path` is either
  // the complete workbook or left as it was. Throws std::runtime_error (SaveError) on failure.
  void SaveAs(const std::string &path) const;
  // The workbook is macro-enabled: saved as .xlsx it loses its macros, as .xlsm it keeps them.
  bool HasMacros() const;
  // What of a legacy workbook the result does not hold (embedded charts, pictures, controls,
  // formulas kept only as their values), one sentence each, for the run's log.
  const std::vector<std::string> &NotCarriedOver() const { return document_->not_carried_over; }

  const Document &document() const { return *document_; }

private:
  std::shared_ptr<const Document> document_;
};

} // namespace trevallo::workbook
