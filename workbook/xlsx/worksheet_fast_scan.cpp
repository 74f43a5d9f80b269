#include "workbook/xlsx/worksheet_fast_scan.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "workbook/model/cell_reference.h"
#include "workbook/model/number_text.h"
#include "workbook/xml/xml_bytes.h"
#include "workbook/xml/xml_reader.h"

namespace trevallo::workbook {

namespace {

using xml_bytes::ClassOf;
using xml_bytes::kBlank;
using xml_bytes::kNameChar;
using xml_bytes::kNameStart;
using xml_bytes::kSpecial;

// Bytes asked of the reader at a time, and the most the buffer holds: a token (a tag, a comment)
// longer than that is left to the general reader, as is a value longer than it.
constexpr std::size_t kChunk = std::size_t{64} << 10;
constexpr std::size_t kMaxToken = std::size_t{1} << 20;

// Thrown inside the scan when the part is left to the general reader.
struct GiveUp {};

enum class CellType { Number, SharedString, String, Boolean, InlineString };
// The element of the cell whose text is gathered: none, <v>, <t> of <is> or of a run of it.
enum class TextOf { None, Value, Inline };

struct Attribute {
  std::string_view name;
  std::string_view local_name;
  std::string_view value;
  // A namespace declaration ("xmlns:r"), whose local name is the prefix it declares.
  bool DeclaresNamespace() const {
    return name.size() != local_name.size() && name.substr(0, 5) == "xmlns";
  }
};

// Names are short: a loop beats a call to memcmp.
inline bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// The end of the name at `at` of `window`, or npos when the window ends inside it. Gives up
// where no name starts.
inline std::size_t NameEnd(std::string_view window, std::size_t at) {
  if (at >= window.size()) return std::string_view::npos;
  if (!(ClassOf(window[at]) & kNameStart)) throw GiveUp{};
  for (++at; at < window.size(); ++at) {
    if (!(ClassOf(window[at]) & kNameChar)) return at;
  }
  return std::string_view::npos;
}

// A cell reference as Excel writes it ("B12": capital letters, then a row without leading zeros)
// read in place; every other form (and every refusal) as ParseCellName reads it.
inline bool ReadCellName(std::string_view text, std::uint32_t &row, std::uint32_t &column) {
  std::size_t i = 0;
  std::uint32_t c = 0;
  for (; i < text.size() && i < 3 && text[i] >= 'A' && text[i] <= 'Z'; ++i)
    c = c * 26 + static_cast<std::uint32_t>(text[i] - 'A' + 1);
  const std::size_t letters = i;
  std::uint32_t r = 0;
  if (letters > 0 && i < text.size() && text[i] >= '1' && text[i] <= '9') {
    for (; i < text.size() && i - letters < 7 && text[i] >= '0' && text[i] <= '9'; ++i)
      r = r * 10 + static_cast<std::uint32_t>(text[i] - '0');
    if (i == text.size() && c <= kMaxColumns && r <= kMaxRows) {
      row = r - 1;
      column = c - 1;
      return true;
    }
  }
  return ParseCellName(text, row, column);
}

// A shared-string index as the general reader takes it: blanks around it allowed.
bool ParseIndex(std::string_view text, unsigned long &value) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  const char *end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return !text.empty() && ec == std::errc() && ptr == end;
}

// The scan keeps the state the general reader keeps (the depth of each element tells where it
// is: worksheet 1, sheetData 2, row 3, c 4, v/is 5, t/r of is 6, t of r 7), so that both take the
// same elements for rows, cells and values; it takes the XML in the subset it recognises and
// gives up on the rest.
class FastScan {
public:
  FastScan(const PartReader &read, const WorksheetSource &source, std::size_t size_hint)
      : read_(read), source_(source), size_hint_(size_hint) {}

  WorksheetCells Scan();

private:
  enum class Step { Done, NeedMore };

  // Reads more of the part behind what is not yet taken; false at the part's end.
  bool More();
  // Whether `count` bytes from the current position are at hand (reading more when not).
  bool Ensure(std::size_t count);
  std::string_view Window() const { return {buffer_.get() + pos_, end_ - pos_}; }

  void Text();
  void Markup();
  void SkipUntil(std::string_view end_mark, std::size_t from);
  Step StartTag();
  Step EndTag();

  void Start(std::string_view name, std::string_view local_name);
  void End();
  const Attribute *FindAttribute(std::string_view local_name) const;
  void ReserveFromDimension();
  void StartRow();
  void StartCell();
  void EndCell();

  const PartReader &read_;
  const WorksheetSource &source_;
  std::size_t size_hint_;

  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0, pos_ = 0, end_ = 0;
  bool at_end_ = false;

  std::vector<std::string> open_; // qualified names of the open elements, reused
  std::size_t depth_ = 0;
  bool root_seen_ = false;
  std::vector<Attribute> attributes_; // of the current start tag, into the window

  // The general reader's state: where it is in the sheet data, and the cell being read.
  bool sheet_data_seen_ = false, in_sheet_data_ = false, in_row_ = false, in_cell_ = false;
  TextOf text_of_ = TextOf::None;
  std::size_t text_depth_ = 0; // the depth of the element whose text is gathered
  bool in_is_ = false, in_run_ = false, run_text_seen_ = false;
  std::vector<Cell> cells_;
  std::vector<std::uint32_t> styles_; // each cell's s attribute, parallel to cells_
  std::uint32_t row_ = 0, next_row_ = 0, next_column_ = 0;
  std::uint32_t cell_row_ = 0, cell_column_ = 0;
  CellType cell_type_ = CellType::Number;
  unsigned cell_style_ = 0;
  bool has_value_ = false;
  std::string value_;       // the text of its <v>
  std::string inline_text_; // the text of its <is>
};

bool FastScan::More() {
  if (at_end_) return false;
  const std::size_t kept = end_ - pos_;
  if (pos_ > 0 && kept > 0) std::memmove(buffer_.get(), buffer_.get() + pos_, kept);
  pos_ = 0;
  end_ = kept;
  if (capacity_ - end_ < kChunk) {
    if (kept > kMaxToken) throw GiveUp{};
    const std::size_t capacity = std::max(2 * kChunk, 2 * capacity_);
    auto grown = std::make_unique<char[]>(capacity);
    if (kept > 0) std::memcpy(grown.get(), buffer_.get(), kept);
    buffer_ = std::move(grown);
    capacity_ = capacity;
  }
  const std::size_t n = read_(buffer_.get() + end_, capacity_ - end_);
  if (n == 0) {
    at_end_ = true;
    return false;
  }
  end_ += n;
  return true;
}

bool FastScan::Ensure(std::size_t count) {
  while (end_ - pos_ < count) {
    if (!More()) return false;
  }
  return true;
}

WorksheetCells FastScan::Scan() {
  if (Ensure(3) && Window().substr(0, 3) == "\xEF\xBB\xBF") pos_ += 3;
  while (pos_ < end_ || More()) {
    if (buffer_[pos_] == '<') {
      Markup();
    } else {
      Text();
    }
  }
  if (depth_ != 0 || !root_seen_) throw GiveUp{};
  if (cells_.capacity() > cells_.size() + cells_.size() / 8) cells_.shrink_to_fit();
  if (styles_.capacity() > styles_.size() + styles_.size() / 8) styles_.shrink_to_fit();
  WorksheetCells read;
  read.cells = std::move(cells_);
  read.styles = std::move(styles_);
  return read;
}

// Character data up to the next markup, or to the window's end: taken piece by piece.
void FastScan::Text() {
  const char *start = buffer_.get() + pos_;
  const char *lt = static_cast<const char *>(std::memchr(start, '<', end_ - pos_));
  const std::size_t size = lt ? static_cast<std::size_t>(lt - start) : end_ - pos_;
  const std::string_view text(start, size);
  pos_ += size;
  if (depth_ == 0) {
    for (char c : text) {
      if (!(ClassOf(c) & kBlank)) throw GiveUp{}; // text outside the root element
    }
    return;
  }
  const bool gathered = text_of_ != TextOf::None && depth_ == text_depth_;
  for (char c : text) {
    // A reference is checked and replaced by the general reader; a carriage return in a value
    // reads as a line feed there.
    if (c == '&' || (gathered && (ClassOf(c) & kSpecial))) throw GiveUp{};
  }
  if (gathered) {
    std::string &into = text_of_ == TextOf::Value ? value_ : inline_text_;
    if (into.size() + text.size() > kMaxToken) throw GiveUp{};
    into.append(text);
  }
}

void FastScan::Markup() {
  if (!Ensure(2)) throw GiveUp{}; // "<" at the part's end
  const char next = buffer_[pos_ + 1];
  if (next == '/') {
    while (EndTag() == Step::NeedMore) {
      if (!More()) throw GiveUp{};
    }
  } else if (next == '!') {
    Ensure(9);
    const std::string_view window = Window();
    // CDATA is text the general reader gives in pieces; a DTD it refuses.
    if (window.substr(0, 4) != "<!--" || window.substr(0, 9) == "<![CDATA[") throw GiveUp{};
    SkipUntil("-->", 4);
  } else if (next == '?') {
    SkipUntil("?>", 2);
  } else {
    while (StartTag() == Step::NeedMore) {
      if (!More()) throw GiveUp{};
    }
  }
}

// A comment or processing instruction: skipped past `end_mark`, searched from `from` on.
void FastScan::SkipUntil(std::string_view end_mark, std::size_t from) {
  while (true) {
    const std::string_view window = Window();
    const std::size_t found = window.find(end_mark, from);
    if (found != std::string_view::npos) {
      pos_ += found + end_mark.size();
      return;
    }
    // What was searched is not searched again, but for the start of a mark cut by the window.
    from = std::max(from, window.size() - std::min(window.size(), end_mark.size() - 1));
    if (!More()) throw GiveUp{};
  }
}

FastScan::Step FastScan::StartTag() {
  if (root_seen_ && depth_ == 0) throw GiveUp{}; // a second root element
  const std::string_view window = Window();
  const std::size_t name_end = NameEnd(window, 1);
  if (name_end == std::string_view::npos) return Step::NeedMore;
  const std::string_view name = window.substr(1, name_end - 1);
  attributes_.clear();
  std::size_t at = name_end;
  bool empty = false;
  while (true) {
    const std::size_t before = at;
    while (at < window.size() && (ClassOf(window[at]) & kBlank))
      ++at;
    if (at >= window.size()) return Step::NeedMore;
    const char c = window[at];
    if (c == '>') {
      ++at;
      break;
    }
    if (c == '/') {
      if (at + 1 >= window.size()) return Step::NeedMore;
      if (window[at + 1] != '>') throw GiveUp{};
      at += 2;
      empty = true;
      break;
    }
    if (at == before) throw GiveUp{}; // no blank before the attribute
    const std::size_t attribute_end = NameEnd(window, at);
    if (attribute_end == std::string_view::npos) return Step::NeedMore;
    const std::string_view attribute = window.substr(at, attribute_end - at);
    at = attribute_end;
    while (at < window.size() && (ClassOf(window[at]) & kBlank))
      ++at;
    if (at >= window.size()) return Step::NeedMore;
    if (window[at] != '=') throw GiveUp{};
    ++at;
    while (at < window.size() && (ClassOf(window[at]) & kBlank))
      ++at;
    if (at >= window.size()) return Step::NeedMore;
    const char quote = window[at];
    if (quote != '"' && quote != '\'') throw GiveUp{};
    const std::size_t value_start = ++at;
    while (at < window.size() && window[at] != quote) {
      const char v = window[at];
      if (v == '<' || (ClassOf(v) & kSpecial)) throw GiveUp{};
      ++at;
    }
    if (at >= window.size()) return Step::NeedMore;
    const std::string_view value = window.substr(value_start, at - value_start);
    ++at;
    for (const Attribute &seen : attributes_) {
      if (SameName(seen.name, attribute)) throw GiveUp{}; // repeated
    }
    attributes_.push_back({attribute, xml_bytes::LocalNameOf(attribute), value});
  }
  if (depth_ >= static_cast<std::size_t>(kMaxXmlDepth)) throw GiveUp{};
  Start(name, xml_bytes::LocalNameOf(name));
  if (empty) End();
  pos_ += at;
  return Step::Done;
}

FastScan::Step FastScan::EndTag() {
  const std::string_view window = Window();
  const std::size_t name_end = NameEnd(window, 2);
  if (name_end == std::string_view::npos) return Step::NeedMore;
  std::size_t at = name_end;
  while (at < window.size() && (ClassOf(window[at]) & kBlank))
    ++at;
  if (at >= window.size()) return Step::NeedMore;
  if (window[at] != '>') throw GiveUp{};
  if (depth_ == 0 || !SameName(open_[depth_ - 1], window.substr(2, name_end - 2))) throw GiveUp{};
  End();
  pos_ += at + 1;
  return Step::Done;
}

// The general reader's reaction to a start, the element now open at depth_.
void FastScan::Start(std::string_view name, std::string_view local_name) {
  if (open_.size() <= depth_) {
    open_.emplace_back(name);
  } else {
    open_[depth_].assign(name);
  }
  ++depth_;
  root_seen_ = true;
  if (depth_ == 2) {
    if (local_name == "sheetData" && !sheet_data_seen_) sheet_data_seen_ = in_sheet_data_ = true;
    if (local_name == "dimension" && !sheet_data_seen_) ReserveFromDimension();
  } else if (depth_ == 3 && in_sheet_data_) {
    if (local_name == "row") {
      in_row_ = true;
      StartRow();
    }
  } else if (depth_ == 4 && in_row_) {
    if (local_name == "c") {
      in_cell_ = true;
      StartCell();
    }
  } else if (depth_ == 5 && in_cell_) {
    // The first <v> and the first <is> with text count; formulas are the general reader's.
    if (local_name == "v" && !has_value_) {
      has_value_ = true;
      text_of_ = TextOf::Value;
      text_depth_ = depth_;
    } else if (local_name == "f") {
      throw GiveUp{};
    } else if (local_name == "is" && !in_is_ && inline_text_.empty()) {
      in_is_ = true;
    }
  } else if (depth_ == 6 && in_is_) {
    if (local_name == "t") {
      text_of_ = TextOf::Inline;
      text_depth_ = depth_;
    } else if (local_name == "r") {
      in_run_ = true;
      run_text_seen_ = false;
    }
  } else if (depth_ == 7 && in_run_ && local_name == "t" && !run_text_seen_) {
    run_text_seen_ = true; // the run's first <t>
    text_of_ = TextOf::Inline;
    text_depth_ = depth_;
  }
}

// The general reader's reaction to an end: depth_ becomes that of the parent.
void FastScan::End() {
  --depth_;
  if (depth_ == 1 && in_sheet_data_) {
    in_sheet_data_ = false;
  } else if (depth_ == 2 && in_row_) {
    in_row_ = false;
  } else if (depth_ == 3 && in_cell_) {
    in_cell_ = false;
    EndCell();
  } else if (depth_ == 4 && in_is_) {
    in_is_ = false;
  } else if (depth_ == 5 && in_run_) {
    in_run_ = false;
  }
  if (text_of_ != TextOf::None && depth_ + 1 == text_depth_) text_of_ = TextOf::None;
}

const Attribute *FastScan::FindAttribute(std::string_view local_name) const {
  for (const Attribute &a : attributes_) {
    if (SameName(a.local_name, local_name) && !a.DeclaresNamespace()) return &a;
  }
  return nullptr;
}

// Room for the cells the dimension gives, bounded by what the part's size can hold: only a
// hint, taken as the general reader takes it.
void FastScan::ReserveFromDimension() {
  const Attribute *ref = FindAttribute("ref");
  if (!ref) return;
  CellArea area;
  try {
    area = ParseA1Area(ref->value);
  } catch (const std::invalid_argument &) {
    return;
  }
  if (area.whole_columns || area.last_row < area.first_row ||
      area.last_column < area.first_column) {
    return;
  }
  const std::uint64_t cells = std::uint64_t{area.last_row - area.first_row + 1} *
                              (area.last_column - area.first_column + 1);
  constexpr std::size_t kSmallestCell = sizeof "<c><v>0</v></c>" - 1;
  cells_.reserve(
      static_cast<std::size_t>(std::min<std::uint64_t>(cells, size_hint_ / kSmallestCell)));
  styles_.reserve(cells_.capacity());
}

void FastScan::StartRow() {
  std::uint32_t row_index = next_row_;
  if (const Attribute *r = FindAttribute("r")) {
    unsigned long long number = 0;
    std::from_chars(r->value.data(), r->value.data() + r->value.size(), number);
    if (number < 1 || number > kMaxRows) throw GiveUp{};
    row_index = static_cast<std::uint32_t>(number - 1);
  }
  if (row_index >= kMaxRows) throw GiveUp{};
  row_ = row_index;
  next_row_ = row_index + 1;
  next_column_ = 0;
}

void FastScan::StartCell() {
  cell_row_ = row_;
  cell_column_ = next_column_;
  cell_style_ = 0;
  has_value_ = false;
  value_.clear();
  inline_text_.clear();
  std::string_view type;
  for (const Attribute &a : attributes_) {
    if (a.local_name.size() != 1 || a.DeclaresNamespace()) continue;
    if (a.local_name[0] == 'r') {
      if (!ReadCellName(a.value, cell_row_, cell_column_)) throw GiveUp{};
    } else if (a.local_name[0] == 't') {
      type = a.value;
    } else if (a.local_name[0] == 's') {
      std::from_chars(a.value.data(), a.value.data() + a.value.size(), cell_style_);
    }
  }
  // The types the general reader turns into cells as these (every other name is a number).
  if (type == "s") {
    cell_type_ = CellType::SharedString;
  } else if (type == "str") {
    cell_type_ = CellType::String;
  } else if (type == "b") {
    cell_type_ = CellType::Boolean;
  } else if (type == "inlineStr") {
    cell_type_ = CellType::InlineString;
  } else if (type == "e" || type == "d") {
    throw GiveUp{};
  } else {
    cell_type_ = CellType::Number;
  }
  if (cell_column_ >= kMaxColumns) throw GiveUp{};
  next_column_ = cell_column_ + 1;
}

void FastScan::EndCell() {
  // An inline string is a text even without <is>; other cells without <v> are styled empty ones.
  if (!has_value_ && cell_type_ != CellType::InlineString) return;
  Cell cell;
  cell.row = cell_row_;
  cell.column = static_cast<std::uint16_t>(cell_column_);
  switch (cell_type_) {
  case CellType::InlineString: cell.value = CellText(inline_text_); break;
  case CellType::SharedString: {
    unsigned long index = 0;
    if (!ParseIndex(value_, index) || index >= source_.shared_strings.size()) throw GiveUp{};
    cell.value = source_.shared_strings[index];
    break;
  }
  case CellType::String: cell.value = CellText(value_); break;
  case CellType::Boolean: cell.value = value_ != "0" && value_ != "false"; break;
  case CellType::Number: {
    const std::optional<double> number = ParseNumberText(value_);
    if (!number) throw GiveUp{};
    cell.value = *number;
    cell.is_date = source_.styles.IsDate(cell_style_);
    break;
  }
  }
  cells_.push_back(std::move(cell));
  styles_.push_back(cell_style_);
}

} // namespace

std::optional<WorksheetCells>
ScanWorksheetCells(const PartReader &read, const WorksheetSource &source, std::size_t size_hint) {
  try {
    return FastScan(read, source, size_hint).Scan();
  } catch (const GiveUp &) {
    return std::nullopt;
  }
}

} // namespace trevallo::workbook
