#include "workbook/document/document.h"

#include <algorithm>

#include "workbook/model/sheet_name.h"

namespace trevallo::workbook {

std::int64_t Worksheet::LastRowOf(std::uint32_t first_column, std::uint32_t last_column) const {
  for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
    if (it->column >= first_column && it->column <= last_column &&
        !std::holds_alternative<std::monostate>(it->value)) {
      return it->row;
    }
  }
  return -1;
}

const Cell *Worksheet::Find(std::uint32_t row, std::uint32_t column) const {
  auto it =
      std::lower_bound(cells.begin(), cells.end(), std::pair(row, column),
                       [](const Cell &c, std::pair<std::uint32_t, std::uint32_t> key) {
                         return std::pair<std::uint32_t, std::uint32_t>(c.row, c.column) < key;
                       });
  return it != cells.end() && it->row == row && it->column == column ? &*it : nullptr;
}

SheetKind SheetEntry::kind() const {
  if (std::holds_alternative<Worksheet>(content)) return SheetKind::Worksheet;
  if (std::holds_alternative<OtherSheet>(content)) return SheetKind::Other;
  return SheetKind::Chart;
}

namespace {

template <class Pred>
std::shared_ptr<SheetEntry> NthWhere(const std::vector<std::shared_ptr<SheetEntry>> &sheets,
                                     std::size_t index, Pred pred) {
  for (const auto &sheet : sheets) {
    if (pred(*sheet) && index-- == 0) return sheet;
  }
  return nullptr;
}

} // namespace

std::size_t Document::WorksheetCount() const {
  return std::count_if(sheets.begin(), sheets.end(),
                       [](auto &s) { return s->kind() == SheetKind::Worksheet; });
}

std::size_t Document::ChartCount() const {
  return std::count_if(sheets.begin(), sheets.end(),
                       [](auto &s) { return s->kind() == SheetKind::Chart; });
}

std::shared_ptr<SheetEntry> Document::WorksheetAt(std::size_t index) const {
  return NthWhere(sheets, index,
                  [](const SheetEntry &s) { return s.kind() == SheetKind::Worksheet; });
}

std::shared_ptr<SheetEntry> Document::ChartAt(std::size_t index) const {
  return NthWhere(sheets, index, [](const SheetEntry &s) { return s.kind() == SheetKind::Chart; });
}

std::shared_ptr<SheetEntry> Document::SheetNamed(const std::string &name) const {
  for (const auto &sheet : sheets) {
    if (SameSheetName(sheet->name, name)) return sheet;
  }
  return nullptr;
}

std::ptrdiff_t Document::PositionOf(const SheetEntry &sheet) const {
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    if (sheets[i].get() == &sheet) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

bool Document::NameTaken(const std::string &name, const SheetEntry *except) const {
  return std::any_of(sheets.begin(), sheets.end(),
                     [&](auto &s) { return s.get() != except && SameSheetName(s->name, name); });
}

} // namespace trevallo::workbook
