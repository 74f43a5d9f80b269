#include "workbook/document/document.h"

#include <algorithm>
#include <utility>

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

SheetCursor &SheetCursor::operator=(const SheetCursor &other) {
  std::lock_guard lock(mutex_);
  kind_ = other.kind_;
  valid_ = false;
  return *this;
}

std::shared_ptr<SheetEntry> SheetCursor::Nth(const Sheets &sheets, std::size_t index) const {
  std::lock_guard lock(mutex_);
  std::size_t position = 0, number = 0;
  if (valid_ && size_ == sheets.size() && position_ < sheets.size() &&
      sheets[position_].get() == entry_ && index >= index_) {
    position = position_;
    number = index_;
  }
  for (; position < sheets.size(); ++position) {
    if (sheets[position]->kind() != kind_) continue;
    if (number == index) {
      valid_ = true;
      size_ = sheets.size();
      index_ = index;
      position_ = position;
      entry_ = sheets[position].get();
      return sheets[position];
    }
    ++number;
  }
  return nullptr;
}

void SheetCursor::Inserted(const Sheets &sheets, std::size_t position) {
  std::lock_guard lock(mutex_);
  if (!valid_ || size_ + 1 != sheets.size()) {
    valid_ = false;
    return;
  }
  size_ = sheets.size();
  if (position <= position_) {
    ++position_;
    if (sheets[position]->kind() == kind_) ++index_;
  }
}

void SheetCursor::Forget() {
  std::lock_guard lock(mutex_);
  valid_ = false;
}

std::size_t Document::WorksheetCount() const {
  return std::count_if(sheets.begin(), sheets.end(),
                       [](auto &s) { return s->kind() == SheetKind::Worksheet; });
}

std::size_t Document::ChartCount() const {
  return std::count_if(sheets.begin(), sheets.end(),
                       [](auto &s) { return s->kind() == SheetKind::Chart; });
}

std::shared_ptr<SheetEntry> Document::WorksheetAt(std::size_t index) const {
  return worksheets_.Nth(sheets, index);
}

std::shared_ptr<SheetEntry> Document::ChartAt(std::size_t index) const {
  return charts_.Nth(sheets, index);
}

SheetNameIndex &SheetNameIndex::operator=(const SheetNameIndex &) {
  std::lock_guard lock(mutex_);
  by_key_.clear();
  built_ = false;
  return *this;
}

void SheetNameIndex::Rebuild(const Sheets &sheets) const {
  by_key_.clear();
  duplicates_ = false;
  for (const auto &sheet : sheets) {
    // The first of two sheets under one name is the one found, as a scan in order finds it.
    if (!by_key_.emplace(SheetNameKey(sheet->name), sheet).second) duplicates_ = true;
  }
  indexed_ = sheets.size();
  built_ = true;
}

std::shared_ptr<SheetEntry> SheetNameIndex::FindLocked(const Sheets &sheets,
                                                       const std::string &key) const {
  if (!built_ || indexed_ != sheets.size()) Rebuild(sheets);
  for (int attempt = 0; attempt < 2; ++attempt) {
    const auto it = by_key_.find(key);
    if (it == by_key_.end()) return nullptr;
    auto sheet = it->second.lock();
    if (sheet && SheetNameKey(sheet->name) == key) return sheet;
    Rebuild(sheets); // a sheet was replaced or renamed behind the index's back
  }
  return nullptr;
}

std::shared_ptr<SheetEntry> SheetNameIndex::Find(const Sheets &sheets,
                                                 const std::string &name) const {
  std::lock_guard lock(mutex_);
  if (built_ && duplicates_) {
    for (const auto &sheet : sheets) {
      if (SameSheetName(sheet->name, name)) return sheet;
    }
    return nullptr;
  }
  return FindLocked(sheets, SheetNameKey(name));
}

bool SheetNameIndex::Taken(const Sheets &sheets, const std::string &name,
                           const SheetEntry *except) const {
  std::lock_guard lock(mutex_);
  const std::string key = SheetNameKey(name);
  const auto sheet = FindLocked(sheets, key);
  if (!duplicates_) return sheet && sheet.get() != except;
  return std::any_of(sheets.begin(), sheets.end(),
                     [&](auto &s) { return s.get() != except && SameSheetName(s->name, name); });
}

void SheetNameIndex::Added(const Sheets &sheets, const std::shared_ptr<SheetEntry> &sheet) {
  std::lock_guard lock(mutex_);
  if (!built_ || indexed_ + 1 != sheets.size()) return Rebuild(sheets);
  if (!by_key_.emplace(SheetNameKey(sheet->name), sheet).second) duplicates_ = true;
  indexed_ = sheets.size();
}

void SheetNameIndex::Renamed(const Sheets &sheets, const std::shared_ptr<SheetEntry> &sheet,
                             const std::string &old_name) {
  std::lock_guard lock(mutex_);
  if (!built_ || indexed_ != sheets.size() || duplicates_) return Rebuild(sheets);
  const auto old = by_key_.find(SheetNameKey(old_name));
  if (old != by_key_.end() && old->second.lock() == sheet) by_key_.erase(old);
  if (!by_key_.emplace(SheetNameKey(sheet->name), sheet).second) duplicates_ = true;
}

void SheetNameIndex::Removed(const Sheets &sheets, const std::string &name) {
  std::lock_guard lock(mutex_);
  if (!built_ || indexed_ != sheets.size() + 1 || duplicates_) return Rebuild(sheets);
  by_key_.erase(SheetNameKey(name));
  indexed_ = sheets.size();
}

void Document::InsertSheet(std::size_t position, std::shared_ptr<SheetEntry> sheet) {
  position = std::min(position, sheets.size());
  sheets.insert(sheets.begin() + static_cast<std::ptrdiff_t>(position), sheet);
  names_.Added(sheets, sheet);
  worksheets_.Inserted(sheets, position);
  charts_.Inserted(sheets, position);
}

void Document::RenameSheet(const std::shared_ptr<SheetEntry> &sheet, std::string name) {
  const std::string old_name = std::exchange(sheet->name, std::move(name));
  names_.Renamed(sheets, sheet, old_name);
}

void Document::EraseSheet(std::size_t position) {
  const std::string name = sheets.at(position)->name;
  sheets.erase(sheets.begin() + static_cast<std::ptrdiff_t>(position));
  names_.Removed(sheets, name);
  worksheets_.Forget();
  charts_.Forget();
}

std::shared_ptr<SheetEntry> Document::SheetNamed(const std::string &name) const {
  return names_.Find(sheets, name);
}

std::ptrdiff_t Document::PositionOf(const SheetEntry &sheet) const {
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    if (sheets[i].get() == &sheet) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

bool Document::NameTaken(const std::string &name, const SheetEntry *except) const {
  return names_.Taken(sheets, name, except);
}

} // namespace trevallo::workbook
