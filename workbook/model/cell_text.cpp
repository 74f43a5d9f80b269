#include "workbook/model/cell_text.h"

#include <atomic>
#include <ostream>

namespace trevallo::workbook {

struct CellText::Shared {
  std::atomic<std::size_t> owners{1};
  std::string text;
};

CellText::CellText(std::string_view text) {
  if (!text.empty()) {
    shared_ = new Shared;
    shared_->text.assign(text);
  }
}

CellText::CellText(const CellText &other) noexcept : shared_(other.shared_) {
  if (shared_) shared_->owners.fetch_add(1, std::memory_order_relaxed);
}

CellText::~CellText() {
  if (shared_ && shared_->owners.fetch_sub(1, std::memory_order_acq_rel) == 1) delete shared_;
}

const std::string &CellText::str() const {
  static const std::string kEmpty;
  return shared_ ? shared_->text : kEmpty;
}

std::ostream &operator<<(std::ostream &out, const CellText &text) { return out << text.str(); }

} // namespace trevallo::workbook
