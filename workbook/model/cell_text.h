// The text a cell holds: immutable and shared. Copies share one block of characters with a count
// of its owners, so an entry of a shared-string table is held once however many cells show it,
// and a cell spends one pointer on its text.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace trevallo::workbook {

class CellText {
public:
  CellText() noexcept = default; // ""
  CellText(std::string_view text);
  CellText(const std::string &text) : CellText(std::string_view(text)) {}
  CellText(const char *text) : CellText(std::string_view(text)) {}
  CellText(const CellText &other) noexcept;
  CellText(CellText &&other) noexcept : shared_(other.shared_) { other.shared_ = nullptr; }
  CellText &operator=(CellText other) noexcept {
    std::swap(shared_, other.shared_);
    return *this;
  }
  ~CellText();

  const std::string &str() const;
  std::string_view view() const { return str(); }
  std::size_t size() const { return str().size(); }
  bool empty() const { return str().empty(); }

  friend bool operator==(const CellText &a, const CellText &b) {
    return a.shared_ == b.shared_ || a.str() == b.str();
  }

private:
  struct Shared;
  Shared *shared_ = nullptr; // null for ""
};

std::ostream &operator<<(std::ostream &out, const CellText &text);

} // namespace trevallo::workbook
