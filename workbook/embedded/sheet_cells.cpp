#include "workbook/embedded/sheet_cells.h"

#include <algorithm>
#include <tuple>

namespace trevallo::workbook {

namespace {

std::size_t CellCount(const CellArea &area) {
  return static_cast<std::size_t>(area.last_row - area.first_row + 1) *
         (area.last_column - area.first_column + 1);
}

void CheckSize(const CellArea &area, const std::string &operation) {
  if (area.last_row < area.first_row || area.last_column < area.first_column ||
      CellCount(area) > kMaxAreaCells) {
    throw AutomationError(operation,
                          "单元格区域过大（最多 " + std::to_string(kMaxAreaCells) + " 个单元格）");
  }
}

Value ValueOf(const CellValue &value) {
  if (const double *number = std::get_if<double>(&value)) return Value(*number);
  if (const CellText *text = std::get_if<CellText>(&value)) return Value(text->str());
  if (const bool *logical = std::get_if<bool>(&value)) return Value(*logical);
  if (const CellError *error = std::get_if<CellError>(&value)) return Value(CellErrorText(*error));
  return Value();
}

CellValue CellValueOf(const Value &value) {
  if (value.IsBool()) return value.AsBool();
  if (value.IsInt()) return static_cast<double>(value.AsInt());
  if (value.IsDouble()) return value.AsDouble();
  if (value.IsText()) return CellText(value.AsText());
  return std::monostate{};
}

bool Inside(const Cell &cell, const CellArea &area) {
  return cell.row >= area.first_row && cell.row <= area.last_row &&
         cell.column >= area.first_column && cell.column <= area.last_column;
}

// The cells of the area's rows: [first, second) of `sheet.cells`.
std::pair<std::size_t, std::size_t> RowSpan(const Worksheet &sheet, const CellArea &area) {
  const auto by_row = [](const Cell &c, std::uint32_t row) { return c.row < row; };
  const auto begin =
      std::lower_bound(sheet.cells.begin(), sheet.cells.end(), area.first_row, by_row);
  const auto end = std::lower_bound(begin, sheet.cells.end(), area.last_row + 1, by_row);
  return {static_cast<std::size_t>(begin - sheet.cells.begin()),
          static_cast<std::size_t>(end - sheet.cells.begin())};
}

// Replaces the cells inside the area by `added` (each with its look), keeping the order of rows,
// then columns, and the looks parallel. Only the area's rows are sorted again, so that filling a
// sheet block by block from the top costs each block its own cells.
void ReplaceArea(Worksheet &sheet, const CellArea &area,
                 std::vector<std::pair<Cell, std::uint16_t>> added) {
  sheet.looks.resize(sheet.cells.size(), 0);
  const auto [begin, end] = RowSpan(sheet, area);
  for (std::size_t i = begin; i < end; ++i) {
    if (!Inside(sheet.cells[i], area)) added.emplace_back(sheet.cells[i], sheet.looks[i]);
  }
  std::stable_sort(added.begin(), added.end(), [](const auto &a, const auto &b) {
    return std::tie(a.first.row, a.first.column) < std::tie(b.first.row, b.first.column);
  });
  std::vector<Cell> cells;
  std::vector<std::uint16_t> looks;
  cells.reserve(added.size());
  looks.reserve(added.size());
  for (auto &[cell, look] : added) {
    cells.push_back(std::move(cell));
    looks.push_back(look);
  }
  const auto at = static_cast<std::ptrdiff_t>(begin), to = static_cast<std::ptrdiff_t>(end);
  sheet.cells.erase(sheet.cells.begin() + at, sheet.cells.begin() + to);
  sheet.cells.insert(sheet.cells.begin() + at, cells.begin(), cells.end());
  sheet.looks.erase(sheet.looks.begin() + at, sheet.looks.begin() + to);
  sheet.looks.insert(sheet.looks.begin() + at, looks.begin(), looks.end());
}

// The index of `look` among the document's looks, added when new.
std::uint16_t LookIndex(Document &document, const CellLook &look, const std::string &operation) {
  const auto found = std::find(document.cell_looks.begin(), document.cell_looks.end(), look);
  if (found != document.cell_looks.end()) {
    return static_cast<std::uint16_t>(found - document.cell_looks.begin());
  }
  if (document.cell_looks.size() >= 0xFFFF) throw AutomationError(operation, "单元格格式过多");
  document.cell_looks.push_back(look);
  return static_cast<std::uint16_t>(document.cell_looks.size() - 1);
}

// The look a cell without one of its own has: the workbook's default font, nothing else.
CellLook DefaultLook(const Document &document) {
  CellLook look;
  if (document.origin == DocumentOrigin::Legacy && !document.cell_looks.empty()) {
    look.font = document.cell_looks.front().font;
  }
  return look;
}

} // namespace

std::vector<Value> ReadCellValues(const Worksheet &sheet, const CellArea &area,
                                  const std::string &operation) {
  CheckSize(area, operation);
  const std::size_t columns = area.last_column - area.first_column + 1;
  std::vector<Value> values(CellCount(area));
  sheet.ForEachIn(
      area.first_row, area.last_row, area.first_column, area.last_column, [&](const Cell &cell) {
        values[(cell.row - area.first_row) * columns + cell.column - area.first_column] =
            ValueOf(cell.value);
      });
  return values;
}

std::string CommonNumberFormat(const Document &document, const Worksheet &sheet,
                               const CellArea &area) {
  const bool legacy = sheet.number_formats.size() == sheet.cells.size();
  const bool package = sheet.styles.size() == sheet.cells.size();
  if (!legacy && !package) return "";
  static const std::string kGeneral;
  const auto code = [&](std::size_t i) -> const std::string & {
    if (legacy) return sheet.number_formats[i];
    const std::uint32_t style = sheet.styles[i];
    return style < document.style_formats.size() ? document.style_formats[style] : kGeneral;
  };
  const std::string *common = nullptr;
  const auto [begin, end] = RowSpan(sheet, area);
  for (std::size_t i = begin; i < end; ++i) {
    if (!Inside(sheet.cells[i], area)) continue;
    if (std::holds_alternative<std::monostate>(sheet.cells[i].value)) continue;
    if (!common) common = &code(i);
    if (*common != code(i)) return "";
  }
  return common ? *common : "";
}

void WriteCellValues(Worksheet &sheet, const CellArea &area, const std::vector<Value> &values,
                     std::size_t columns, const std::string &operation) {
  CheckSize(area, operation);
  const std::size_t rows = area.last_row - area.first_row + 1;
  if (columns != area.last_column - area.first_column + 1 || values.size() != rows * columns) {
    throw AutomationError(operation, "写入的数值个数与单元格区域不符");
  }
  std::vector<std::pair<Cell, std::uint16_t>> added;
  added.reserve(values.size());
  // Each cell keeps its look: only its value changes.
  std::vector<std::uint16_t> looks(values.size(), 0);
  const bool has_looks = sheet.looks.size() == sheet.cells.size();
  const auto [begin, end] = RowSpan(sheet, area);
  for (std::size_t i = begin; has_looks && i < end; ++i) {
    const Cell &cell = sheet.cells[i];
    if (Inside(cell, area)) {
      looks[(cell.row - area.first_row) * columns + cell.column - area.first_column] =
          sheet.looks[i];
    }
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    added.emplace_back(Cell(area.first_row + static_cast<std::uint32_t>(i / columns),
                            area.first_column + static_cast<std::uint32_t>(i % columns),
                            CellValueOf(values[i])),
                       looks[i]);
  }
  ReplaceArea(sheet, area, std::move(added));
}

void ChangeCellLooks(Document &document, Worksheet &sheet, const CellArea &area,
                     const std::function<void(CellLook &)> &change, const std::string &operation) {
  CheckSize(area, operation);
  // Empty cells inside the area are made first, so that they can carry the look.
  WriteCellValues(sheet, area, ReadCellValues(sheet, area, operation),
                  area.last_column - area.first_column + 1, operation);
  if (document.cell_looks.empty()) document.cell_looks.push_back(DefaultLook(document));
  const auto [begin, end] = RowSpan(sheet, area);
  for (std::size_t i = begin; i < end; ++i) {
    if (!Inside(sheet.cells[i], area)) continue;
    CellLook look = document.cell_looks[sheet.looks[i]];
    change(look);
    sheet.looks[i] = LookIndex(document, look, operation);
  }
}

void SetColumnWidth(Worksheet &sheet, const CellArea &area, double width) {
  auto &columns = sheet.look.columns;
  std::erase_if(columns, [&](const ColumnLook &c) {
    return c.last >= area.first_column && c.first <= area.last_column;
  });
  ColumnLook column;
  column.first = static_cast<std::uint16_t>(area.first_column);
  column.last = static_cast<std::uint16_t>(area.last_column);
  column.width = width;
  columns.insert(
      std::upper_bound(columns.begin(), columns.end(), column,
                       [](const ColumnLook &a, const ColumnLook &b) { return a.first < b.first; }),
      column);
}

} // namespace trevallo::workbook
