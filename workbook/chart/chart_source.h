// What a source range of two adjacent columns binds a chart's series to, as Excel's
// Chart.SetSourceData binds them: which row names the series, which column gives the categories,
// how many series there are. The one place for that policy.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "workbook/chart/chart_model.h"
#include "workbook/model/cell_reference.h"
#include "workbook/model/cell_value.h"

namespace trevallo::workbook::chart {

// What the policy sees of the two columns, already clipped to the used range, so a whole-column
// source never costs a million rows.
struct SourceColumns {
  std::string sheet_name;
  std::uint32_t last_row = 0;   // last used row of the two columns, 1-based; 0 when both are empty
  bool header_row = false;      // row 1 holds text: it names the series and holds no data
  bool category_column = false; // the first column holds dates or text: it gives the categories
  bool text_categories = false; // those categories are texts (string references), not dates
  std::uint32_t first_column = 0; // 0-based column of the first of the two columns
};

// Looks at the cells of `area` (two adjacent columns of the worksheet named `sheet_name`):
// row 1 is a header when it holds text and no number; the first column holds categories when
// its first value below the header is a date or a text. `cells` are the worksheet's, sorted by
// row, then column.
SourceColumns ExamineSource(std::span<const Cell> cells, const std::string &sheet_name,
                            const CellArea &area);

struct SeriesBinding {
  std::string name_reference; // the header cell, or empty
  DataReference categories;   // empty without a category column
  DataReference values;
  bool operator==(const SeriesBinding &) const = default;
};

// One series of the second column with the first as its categories, else one series per column;
// none for an empty source.
std::vector<SeriesBinding> BindingsOf(const SourceColumns &source);

// Binds the chart's series in plot order to `bindings`. Series the chart has keep their
// formatting; more are made from `series_template` at the end of the first group (the chart
// must have one: std::logic_error otherwise); surplus ones go, and a group after the first left
// without series goes with the axes no other group uses.
void BindSeries(ChartModel &chart, const std::vector<SeriesBinding> &bindings,
                const Series &series_template);

} // namespace trevallo::workbook::chart
