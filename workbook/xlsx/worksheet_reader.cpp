#include "workbook/xlsx/worksheet_reader.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "workbook/model/cell_reference.h"
#include "workbook/model/errors.h"
#include "workbook/model/number_text.h"
#include "workbook/model/typed_entry.h"
#include "workbook/xml/xml_scanner.h"

namespace trevallo::workbook {

namespace {

bool ParseErrorText(std::string_view text, CellError &error) {
  static constexpr CellError kAll[] = {CellError::Null, CellError::Div0,       CellError::Value,
                                       CellError::Ref,  CellError::Name,       CellError::Num,
                                       CellError::NA,   CellError::GettingData};
  for (CellError e : kAll) {
    if (text == CellErrorText(e)) {
      error = e;
      return true;
    }
  }
  return false;
}

// Reads a decimal integer at the front of `text`, as scanf's %d would, and drops it.
bool TakeInteger(std::string_view &text, int &value) {
  const char *end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc()) return false;
  text.remove_prefix(static_cast<std::size_t>(ptr - text.data()));
  return true;
}

bool TakeChar(std::string_view &text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

// An ISO 8601 date cell (t="d"): "2000-01-31", "2000-01-31T12:00" or "2000-01-31T12:00:30.5";
// what follows the parts read (a zone) is ignored. Locale-free: the seconds' "." is always ".".
bool ParseIsoDate(std::string_view text, DateSystem dates, double &value) {
  int y = 0, m = 0, d = 0, hh = 0, mm = 0;
  double ss = 0;
  if (!TakeInteger(text, y) || !TakeChar(text, '-') || !TakeInteger(text, m) ||
      !TakeChar(text, '-') || !TakeInteger(text, d)) {
    return false;
  }
  if (TakeChar(text, 'T') && TakeInteger(text, hh) && TakeChar(text, ':') &&
      TakeInteger(text, mm) && TakeChar(text, ':')) {
    const char *end = text.data() + text.size();
    if (std::from_chars(text.data(), end, ss).ec != std::errc()) ss = 0;
  }
  auto serial = DateSerial(y, m, d, dates);
  if (!serial) return false;
  value = *serial + (hh * 3600.0 + mm * 60.0 + ss) / 86400.0;
  return true;
}

bool ParseIndex(std::string_view text, unsigned long &value) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  const char *end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return !text.empty() && ec == std::errc() && ptr == end;
}

enum class CellType { Number, SharedString, String, Boolean, Error, Date, InlineString };

CellType TypeOf(std::string_view t) {
  if (t == "s") return CellType::SharedString;
  if (t == "str") return CellType::String;
  if (t == "b") return CellType::Boolean;
  if (t == "e") return CellType::Error;
  if (t == "d") return CellType::Date;
  if (t == "inlineStr") return CellType::InlineString;
  return CellType::Number; // "n", or none
}

// What the reader gathers of one <c> until its end tag.
struct PendingCell {
  std::uint32_t row = 0;
  std::uint32_t column = 0;
  CellType type = CellType::Number;
  unsigned style = 0;
  bool has_value = false;   // a <v> child
  bool has_formula = false; // an <f> child
  std::string formula;      // the text of its <f>
  std::string formula_kind; // its t: "shared", "array", "dataTable" or none
  std::string formula_ref;  // its ref: the cells of a shared or array formula
  long shared_index = -1;   // its si
  std::string_view value;   // the text of its <v>: in the part, or in `joined`
  std::string joined;       // the pieces of a <v> given in several, or with references
  std::string inline_text;  // the text of its <is>

  // A value is nearly always one piece of plain text, which stays where the part has it.
  void AddValueText(std::string_view piece, bool lives_with_part) {
    if (value.empty() && lives_with_part) {
      value = piece;
      return;
    }
    if (value.data() != joined.data()) joined.assign(value);
    joined += piece;
    value = joined;
  }
};

// Reads the cells of <sheetData> as the scanner meets them; the depth of each element tells
// where it is: worksheet 1, sheetData 2, row 3, c 4, v/f/is 5, t/r of is 6, t of r 7.
class SheetDataReader {
public:
  SheetDataReader(std::string_view xml, const WorksheetSource &source)
      : scanner_(xml, source.path, source.part_name), source_(source), part_size_(xml.size()) {}

  WorksheetCells Read();

private:
  [[noreturn]] void Fail(const std::string &what) const {
    throw FileFormatError(source_.path, "工作表部件 " + source_.part_name + " " + what);
  }
  void ReserveFromDimension();
  void StartRow();
  void StartCell();
  void StartFormula();
  void EndCell();
  void NoteFormula(bool has_result);

  XmlScanner scanner_;
  const WorksheetSource &source_;
  std::size_t part_size_;
  std::vector<Cell> cells_;
  std::vector<std::uint32_t> styles_; // parallel to cells_
  std::size_t formulas_without_result_ = 0;
  std::vector<std::string> formula_texts_;
  std::vector<StaleFormula> stale_formulas_;
  // The text and first cell of each shared formula, by its si.
  struct SharedFormula {
    std::uint32_t text, row, column;
  };
  std::unordered_map<long, SharedFormula> shared_;
  std::uint32_t row_ = 0;
  std::uint32_t next_row_ = 0;
  std::uint32_t next_column_ = 0;
  PendingCell cell_;
};

WorksheetCells SheetDataReader::Read() {
  using Event = XmlScanner::Event;
  bool sheet_data_seen = false, in_sheet_data = false, in_row = false, in_cell = false;
  // The element of the cell whose text is gathered: none, <v>, <t> of <is>, or of a run.
  enum class TextOf { None, Value, Inline, Formula } text_of = TextOf::None;
  std::size_t text_depth = 0; // the depth of the element whose text is gathered
  bool in_is = false, in_run = false, run_text_seen = false;
  for (Event event = scanner_.Next(); event != Event::Done; event = scanner_.Next()) {
    const std::size_t depth = scanner_.Depth();
    if (event == Event::Text) {
      if (depth != text_depth) continue;
      if (text_of == TextOf::Value)
        cell_.AddValueText(scanner_.Text(), scanner_.TextLivesWithPart());
      if (text_of == TextOf::Inline) cell_.inline_text += scanner_.Text();
      if (text_of == TextOf::Formula) cell_.formula += scanner_.Text();
      continue;
    }
    const std::string_view name = scanner_.LocalName();
    if (event == Event::End) {
      // Depth is now that of the parent of the element that ended.
      if (depth == 1 && in_sheet_data) {
        in_sheet_data = false;
      } else if (depth == 2 && in_row) {
        in_row = false;
      } else if (depth == 3 && in_cell) {
        in_cell = false;
        EndCell();
      } else if (depth == 4 && in_is) {
        in_is = false;
      } else if (depth == 5 && in_run) {
        in_run = false;
      }
      if (text_of != TextOf::None && depth + 1 == text_depth) text_of = TextOf::None;
      continue;
    }
    // A start.
    if (depth == 2) {
      if (name == "sheetData" && !sheet_data_seen) sheet_data_seen = in_sheet_data = true;
      if (name == "dimension" && !sheet_data_seen) ReserveFromDimension();
    } else if (depth == 3 && in_sheet_data) {
      if (name == "row") {
        in_row = true;
        StartRow();
      }
    } else if (depth == 4 && in_row) {
      if (name == "c") {
        in_cell = true;
        StartCell();
      }
    } else if (depth == 5 && in_cell) {
      // The first <v> and the first <is> count, as a reader of the tree would take them.
      if (name == "v" && !cell_.has_value) {
        cell_.has_value = true;
        text_of = TextOf::Value;
        text_depth = depth;
      } else if (name == "f" && !cell_.has_formula) {
        cell_.has_formula = true;
        StartFormula();
        text_of = TextOf::Formula;
        text_depth = depth;
      } else if (name == "is" && !in_is && cell_.inline_text.empty()) {
        in_is = true;
      }
    } else if (depth == 6 && in_is) {
      if (name == "t") {
        text_of = TextOf::Inline;
        text_depth = depth;
      } else if (name == "r") {
        in_run = true;
        run_text_seen = false;
      }
    } else if (depth == 7 && in_run && name == "t" && !run_text_seen) {
      run_text_seen = true; // the run's first <t>
      text_of = TextOf::Inline;
      text_depth = depth;
    }
  }
  if (cells_.capacity() > cells_.size() + cells_.size() / 8) cells_.shrink_to_fit();
  if (styles_.capacity() > styles_.size() + styles_.size() / 8) styles_.shrink_to_fit();
  return WorksheetCells{std::move(cells_), std::move(styles_), formulas_without_result_,
                        std::move(formula_texts_), std::move(stale_formulas_)};
}

// <dimension ref="A1:B8000"/> comes before the cells: room for them is made once rather than
// grown, and copied, as they come. Only a hint, and bounded by what the part's size can hold.
void SheetDataReader::ReserveFromDimension() {
  std::string_view ref;
  if (!scanner_.FindAttribute("ref", ref)) return;
  CellArea area;
  try {
    area = ParseA1Area(ref);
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
      static_cast<std::size_t>(std::min<std::uint64_t>(cells, part_size_ / kSmallestCell)));
  styles_.reserve(cells_.capacity());
}

void SheetDataReader::StartRow() {
  std::uint32_t row_index = next_row_;
  std::string_view r;
  if (scanner_.FindAttribute("r", r)) {
    unsigned long long number = 0;
    std::from_chars(r.data(), r.data() + r.size(), number);
    if (number < 1 || number > kMaxRows) Fail("的行号超出范围：" + std::string(r));
    row_index = static_cast<std::uint32_t>(number - 1);
  }
  if (row_index >= kMaxRows) Fail("的行数超出范围");
  row_ = row_index;
  next_row_ = row_index + 1;
  next_column_ = 0;
}

void SheetDataReader::StartCell() {
  cell_.row = row_;
  cell_.column = next_column_;
  cell_.type = CellType::Number;
  cell_.style = 0;
  cell_.has_value = cell_.has_formula = false;
  cell_.value = {};
  cell_.formula.clear();
  cell_.formula_kind.clear();
  cell_.formula_ref.clear();
  cell_.shared_index = -1;
  cell_.inline_text.clear();
  for (std::size_t i = 0, n = scanner_.AttributeCount(); i < n; ++i) {
    const std::string_view name = scanner_.AttributeLocalName(i);
    if (name.size() != 1 || scanner_.DeclaresNamespace(i)) continue;
    if (name[0] == 'r') {
      const std::string_view r = scanner_.AttributeValue(i);
      if (!ParseCellName(r, cell_.row, cell_.column)) {
        Fail("中的单元格地址无效或超出 XFD1048576：" + std::string(r));
      }
    } else if (name[0] == 't') {
      cell_.type = TypeOf(scanner_.AttributeValue(i));
    } else if (name[0] == 's') {
      const std::string_view s = scanner_.AttributeValue(i);
      std::from_chars(s.data(), s.data() + s.size(), cell_.style);
    }
  }
  if (cell_.column >= kMaxColumns) Fail("的列数超出范围");
  next_column_ = cell_.column + 1;
}

void SheetDataReader::EndCell() {
  Cell cell;
  cell.row = cell_.row;
  cell.column = cell_.column;
  const std::string_view text = cell_.value;
  // A formula whose result was never stored. An empty <v> of a text result ("str") is the empty
  // text, a result like any other.
  const bool without_result =
      cell_.has_formula && cell_.type != CellType::InlineString &&
      (!cell_.has_value || (text.empty() && cell_.type != CellType::String));
  if (cell_.has_formula) NoteFormula(!without_result);
  if (without_result) {
    ++formulas_without_result_;
    return;
  }
  switch (cell_.type) {
  case CellType::InlineString: cell.value = std::move(cell_.inline_text); break;
  case CellType::SharedString: {
    if (!cell_.has_value) return; // a styled empty cell
    unsigned long index = 0;
    if (!ParseIndex(text, index) || index >= source_.shared_strings.size()) {
      Fail("引用了不存在的共享字符串：" + std::string(text));
    }
    cell.value = source_.shared_strings[index];
    break;
  }
  case CellType::String:
    if (!cell_.has_value) return;
    cell.value = CellText(text);
    break;
  case CellType::Boolean:
    if (!cell_.has_value) return;
    cell.value = text != "0" && text != "false";
    break;
  case CellType::Error: {
    if (!cell_.has_value) return;
    CellError error;
    if (!ParseErrorText(text, error)) Fail("中有未知的错误值：" + std::string(text));
    cell.value = error;
    break;
  }
  case CellType::Date: {
    if (!cell_.has_value) return;
    double serial = 0;
    if (!ParseIsoDate(text, source_.dates, serial)) Fail("中有无效的日期：" + std::string(text));
    cell.value = serial;
    cell.is_date = true;
    break;
  }
  case CellType::Number: {
    if (!cell_.has_value) return;
    const std::optional<double> number = ParseNumberText(text);
    if (!number) Fail("中有无效的数字：" + std::string(text));
    cell.value = *number;
    cell.is_date = source_.styles.IsDate(cell_.style);
    break;
  }
  }
  cells_.push_back(std::move(cell));
  styles_.push_back(cell_.style);
}

// The <f> attributes that say how its text applies.
void SheetDataReader::StartFormula() {
  std::string_view value;
  if (scanner_.FindAttribute("t", value)) cell_.formula_kind = value;
  if (scanner_.FindAttribute("ref", value)) cell_.formula_ref = value;
  if (scanner_.FindAttribute("si", value)) {
    long si = -1;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), si);
    if (error == std::errc() && end == value.data() + value.size() && si >= 0) {
      cell_.shared_index = si;
    }
  }
}

// A formula cell's text, kept when its result is to be computed (and for a shared formula's
// first cell, whose text its other cells take, moved by how far they lie from it).
void SheetDataReader::NoteFormula(bool has_result) {
  const auto keep = [&](std::string text) {
    formula_texts_.push_back(std::move(text));
    return static_cast<std::uint32_t>(formula_texts_.size() - 1);
  };
  const bool shared = cell_.formula_kind == "shared" && cell_.shared_index >= 0;
  const bool stale = source_.recalculate || !has_result;
  std::optional<std::uint32_t> master_text;
  if (shared && !cell_.formula.empty()) {
    master_text = keep(std::move(cell_.formula));
    shared_[cell_.shared_index] = {*master_text, cell_.row, cell_.column};
  }
  if (!stale) return;
  StaleFormula formula;
  formula.row = cell_.row;
  formula.column = cell_.column;
  formula.is_date = source_.styles.IsDate(cell_.style);
  if (shared) {
    const auto found = shared_.find(cell_.shared_index);
    if (found != shared_.end()) {
      formula.text = found->second.text;
      formula.row_shift =
          static_cast<std::int32_t>(cell_.row) - static_cast<std::int32_t>(found->second.row);
      formula.column_shift =
          static_cast<std::int32_t>(cell_.column) - static_cast<std::int32_t>(found->second.column);
    }
  } else if (!cell_.formula.empty() &&
             (cell_.formula_kind.empty() || cell_.formula_kind == "normal" ||
              (cell_.formula_kind == "array" &&
               cell_.formula_ref.find(':') == std::string::npos))) {
    formula.text = keep(std::move(cell_.formula));
  }
  // An array formula over several cells or a data table fills cells the text alone does not
  // say: it keeps no text.
  stale_formulas_.push_back(formula);
}

} // namespace

WorksheetCells ReadWorksheetCells(std::string_view xml, const WorksheetSource &source) {
  return SheetDataReader(xml, source).Read();
}

} // namespace trevallo::workbook
