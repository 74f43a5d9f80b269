/*
 * Turns two adjacent worksheet columns into series references and applies them to a chart model.
 * ExamineSource reduces the cells to a summary, BindingsOf builds references from that summary
 * alone, and BindSeries writes them over the chart's series, adding or cutting series to match.
 * Cell lookups are binary searches, so the cells must arrive sorted by row, then column. Cell rows
 * are 0-based, while the summary's last_row is 1-based.
 */
#include "workbook/chart/chart_source.h"

#include <algorithm>
#include <stdexcept>

namespace trevallo::workbook::chart {

namespace {

bool IsText(const Cell *cell) { return cell && std::holds_alternative<CellText>(cell->value); }
bool IsNumber(const Cell *cell) { return cell && std::holds_alternative<double>(cell->value); }
bool HasValue(const Cell &cell) { return !std::holds_alternative<std::monostate>(cell.value); }

std::span<const Cell>::iterator FirstAtOrAfter(std::span<const Cell> cells, std::uint32_t row,
                                               std::uint32_t column) {
  return std::lower_bound(cells.begin(), cells.end(), std::pair(row, column),
                          [](const Cell &c, std::pair<std::uint32_t, std::uint32_t> key) {
                            return std::pair<std::uint32_t, std::uint32_t>(c.row, c.column) < key;
                          });
}

const Cell *Find(std::span<const Cell> cells, std::uint32_t row, std::uint32_t column) {
  const auto it = FirstAtOrAfter(cells, row, column);
  return it != cells.end() && it->row == row && it->column == column ? &*it : nullptr;
}

// Rows come in 1-based and leave 0-based, while the column is 0-based throughout; a first_row of 0
// would wrap around.
CellArea ColumnArea(std::uint32_t column, std::uint32_t first_row, std::uint32_t last_row) {
  CellArea area;
  area.first_column = area.last_column = column;
  area.first_row = first_row - 1;
  area.last_row = last_row - 1;
  return area;
}

// A chart group other than the first that lost its last series goes, with the axes no remaining
// group uses, as Excel drops an emptied secondary plot.
void RemoveEmptyGroups(ChartModel &chart) {
  std::vector<std::uint32_t> dropped;
  // Counts down so an erase never shifts a group still to be visited: with three groups g is 2,
  // then 1.
  for (std::size_t g = chart.groups.size(); g-- > 1;) {
    if (!chart.groups[g].series.empty()) continue;
    dropped.insert(dropped.end(), chart.groups[g].axis_ids.begin(), chart.groups[g].axis_ids.end());
    chart.groups.erase(chart.groups.begin() + static_cast<std::ptrdiff_t>(g));
  }
  const auto used = [&](std::uint32_t id) {
    return std::any_of(chart.groups.begin(), chart.groups.end(), [&](const ChartGroup &group) {
      return std::find(group.axis_ids.begin(), group.axis_ids.end(), id) != group.axis_ids.end();
    });
  };
  // Runs after the erasures, so only surviving groups count as users. Axes that belonged to no
  // dropped group stay.
  std::erase_if(chart.axes, [&](const Axis &axis) {
    return std::find(dropped.begin(), dropped.end(), axis.id) != dropped.end() && !used(axis.id);
  });
}

} // namespace

SourceColumns ExamineSource(std::span<const Cell> cells, const std::string &sheet_name,
                            const CellArea &area) {
  SourceColumns source;
  source.sheet_name = sheet_name;
  source.first_column = area.first_column;
  std::int64_t used = -1;
  for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
    if (it->column >= area.first_column && it->column <= area.last_column && HasValue(*it)) {
      used = it->row;
      break;
    }
  }
  // A bounded area caps the row: with values down to row index 20 and area.last_row 9, last_row
  // becomes 10.
  const std::int64_t last = area.whole_columns ? used : std::min<std::int64_t>(used, area.last_row);
  source.last_row = last < 0 ? 0 : static_cast<std::uint32_t>(last + 1);
  const Cell *a1 = Find(cells, 0, area.first_column), *b1 = Find(cells, 0, area.last_column);
  // Text in one of the two cells is enough, so an empty corner above the categories still leaves a
  // header; a number in either makes row 1 data.
  source.header_row = (IsText(a1) || IsText(b1)) && !IsNumber(a1) && !IsNumber(b1);
  // The first value of the first column below the header decides whether it holds categories.
  const std::uint32_t first_data = source.header_row ? 1 : 0;
  for (auto it = FirstAtOrAfter(cells, first_data, 0); it != cells.end(); ++it) {
    if (it->column != area.first_column || !HasValue(*it)) continue;
    source.text_categories = std::holds_alternative<CellText>(it->value);
    source.category_column = it->is_date || source.text_categories;
    break;
  }
  return source;
}

std::vector<SeriesBinding> BindingsOf(const SourceColumns &source) {
  const std::uint32_t first_row = source.header_row ? 2 : 1;
  std::vector<SeriesBinding> bindings;
  // A header with nothing below it has last_row 1 against first_row 2, so it yields no series,
  // just like an empty source.
  if (source.last_row < first_row) return bindings;
  const auto reference = [&](std::uint32_t column, std::uint32_t from, std::uint32_t to) {
    return AbsoluteReference(source.sheet_name, ColumnArea(source.first_column + column, from, to));
  };
  const auto name_of = [&](std::uint32_t column) {
    return source.header_row ? reference(column, 1, 1) : std::string();
  };
  const auto data = [&](std::uint32_t column, bool text) {
    return DataReference{reference(column, first_row, source.last_row), text};
  };
  if (source.category_column) {
    // With a header, last_row 10 and first_column 0, the name is B1, the categories A2:A10 and the
    // values B2:B10.
    bindings.push_back({name_of(1), data(0, source.text_categories), data(1, false)});
  } else {
    for (std::uint32_t column = 0; column < 2; ++column) {
      bindings.push_back({name_of(column), {}, data(column, false)});
    }
  }
  return bindings;
}

void BindSeries(ChartModel &chart, const std::vector<SeriesBinding> &bindings,
                const Series &series_template) {
  const auto bind = [](Series &series, const SeriesBinding &binding) {
    series.name.clear();
    series.name_reference = binding.name_reference;
    series.categories = binding.categories;
    series.values = binding.values;
  };
  // A series the chart has keeps its own formatting, as Excel keeps it; more are made new.
  const std::size_t had = chart.SeriesCount();
  for (std::size_t k = 0; k < std::min(had, bindings.size()); ++k)
    bind(chart.SeriesAt(k), bindings[k]);
  // New series join the first group, so with later groups index k need not be the series just
  // made; binding goes through the returned reference.
  for (std::size_t k = had; k < bindings.size(); ++k)
    bind(AppendSeries(chart, series_template), bindings[k]);
  std::size_t kept = 0;
  for (ChartGroup &group : chart.groups) {
    // Cuts from the end of plot order: two groups of two series and three bindings give room 3,
    // then 1, so the second group loses one series.
    const std::size_t room = bindings.size() > kept ? bindings.size() - kept : 0;
    if (group.series.size() > room) group.series.resize(room);
    kept += group.series.size();
  }
  RemoveEmptyGroups(chart);
}

} // namespace trevallo::workbook::chart
