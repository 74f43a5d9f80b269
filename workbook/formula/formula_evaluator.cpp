#include "workbook/formula/formula_evaluator.h"

#include <cmath>

#include "base/printf_number.h"
#include "workbook/formula/formula_evaluation.h"
#include "workbook/model/typed_entry.h"
#include "workbook/text/ascii_case.h"

namespace trevallo::workbook {

namespace {

inline constexpr std::size_t kMaxCellText = 32767;

// Excel orders values of different kinds: numbers, then texts, then logical values.
int KindRank(const CellValue &value) {
  if (std::holds_alternative<CellText>(value)) return 1;
  if (std::holds_alternative<bool>(value)) return 2;
  return 0;
}

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char &c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// -1, 0, 1 as `a` compares with `b`; an empty cell is 0, "" or FALSE as the other side is.
int Compare(CellValue a, CellValue b) {
  const auto empty_as = [](const CellValue &other) -> CellValue {
    if (std::holds_alternative<CellText>(other)) return CellText();
    if (std::holds_alternative<bool>(other)) return false;
    return 0.0;
  };
  if (std::holds_alternative<std::monostate>(a)) a = empty_as(b);
  if (std::holds_alternative<std::monostate>(b)) b = empty_as(a);
  const int ra = KindRank(a), rb = KindRank(b);
  if (ra != rb) return ra < rb ? -1 : 1;
  if (ra == 1) {
    const std::string x = LowerAscii(std::get<CellText>(a).view());
    const std::string y = LowerAscii(std::get<CellText>(b).view());
    return x < y ? -1 : x > y ? 1 : 0;
  }
  if (ra == 2) return std::get<bool>(a) == std::get<bool>(b) ? 0 : std::get<bool>(a) ? 1 : -1;
  const double x = std::get<double>(a), y = std::get<double>(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

CellValue Arithmetic(char op, double x, double y) {
  switch (op) {
  case '+': return NumberValue(x + y);
  case '-': return NumberValue(x - y);
  case '*': return NumberValue(x * y);
  case '/': return y == 0 ? CellValue(CellError::Div0) : NumberValue(x / y);
  case '^':
    if (x == 0 && y < 0) return CellError::Div0;
    return NumberValue(std::pow(x, y));
  default: return CellError::Value;
  }
}

// A relative part of a shared formula's reference moves with the cell; beyond the sheet it is
// #REF!.
bool Shift(std::uint32_t &index, bool absolute, std::int32_t shift, std::uint32_t limit) {
  if (absolute || shift == 0) return true;
  const std::int64_t moved = std::int64_t{index} + shift;
  if (moved < 0 || moved >= limit) return false;
  index = static_cast<std::uint32_t>(moved);
  return true;
}

} // namespace

std::variant<double, CellError> NumberOf(const CellValue &value, DateSystem dates) {
  if (std::holds_alternative<std::monostate>(value)) return 0.0;
  if (const double *number = std::get_if<double>(&value)) return *number;
  if (const bool *logical = std::get_if<bool>(&value)) return *logical ? 1.0 : 0.0;
  if (const CellError *error = std::get_if<CellError>(&value)) return *error;
  if (const auto number = ReadTypedEntry(std::get<CellText>(value).view(), dates)) return *number;
  return CellError::Value;
}

std::variant<bool, CellError> LogicalOf(const CellValue &value, DateSystem dates) {
  if (const bool *logical = std::get_if<bool>(&value)) return *logical;
  if (const CellText *text = std::get_if<CellText>(&value)) {
    if (EqualsIgnoringAsciiCase(text->view(), "TRUE")) return true;
    if (EqualsIgnoringAsciiCase(text->view(), "FALSE")) return false;
    return CellError::Value;
  }
  const auto number = NumberOf(value, dates);
  if (const CellError *error = std::get_if<CellError>(&number)) return *error;
  return std::get<double>(number) != 0;
}

std::string TextOf(const CellValue &value) {
  if (const double *number = std::get_if<double>(&value)) {
    if (*number == 0) return "0";
    std::string text = PrintfNumber(*number, 'g', 15);
    for (char &c : text)
      if (c == 'e') c = 'E';
    return text;
  }
  if (const bool *logical = std::get_if<bool>(&value)) return *logical ? "TRUE" : "FALSE";
  if (const CellText *text = std::get_if<CellText>(&value)) return text->str();
  if (const CellError *error = std::get_if<CellError>(&value)) return CellErrorText(*error);
  return "";
}

CellValue NumberValue(double number) {
  if (!std::isfinite(number)) return CellError::Num;
  return number == 0 ? 0.0 : number; // no -0
}

Evaluation::Level::Level(std::size_t &depth) : depth_(depth) {
  if (depth_ >= kMaxEvaluationDepth) throw FormulaDepthError();
  ++depth_;
}

CellValue Evaluation::Scalar(const FormulaNode &node) {
  const Level level(depth_);
  return Dereference(Evaluate(node));
}

Operand Evaluation::Evaluate(const FormulaNode &node) {
  const Level level(depth_);
  switch (node.kind) {
  case FormulaNodeKind::Number: return CellValue(node.number);
  case FormulaNodeKind::Text: return CellValue(CellText(node.text));
  case FormulaNodeKind::Logical: return CellValue(node.logical);
  case FormulaNodeKind::Error: return CellValue(node.error);
  case FormulaNodeKind::Missing: return CellValue(0.0);
  case FormulaNodeKind::Reference: return Reference(node.ref);
  case FormulaNodeKind::Negate:
  case FormulaNodeKind::Percent: {
    const auto number = NumberOf(Scalar(node.children.at(0)), place_.dates);
    if (const CellError *error = std::get_if<CellError>(&number)) return CellValue(*error);
    const double x = std::get<double>(number);
    return NumberValue(node.kind == FormulaNodeKind::Negate ? -x : x / 100);
  }
  case FormulaNodeKind::Binary: return Binary(node);
  case FormulaNodeKind::Call: return CallFunction(node, *this);
  }
  return CellValue(CellError::Value);
}

Operand Evaluation::Reference(const FormulaRef &ref) {
  AreaOperand out;
  out.sheet = place_.sheet;
  if (!ref.sheet.empty()) {
    out.sheet = cells_.SheetNamed(ref.sheet);
    // A sheet the workbook does not have is another workbook's to Excel: its values are unknown.
    if (out.sheet < 0) throw FormulaError("工作簿中没有工作表“" + ref.sheet + "”");
  }
  FormulaRefEnd first = ref.first, last = ref.last;
  const bool moved =
      (ref.whole_columns || (Shift(first.row, first.absolute_row, place_.row_shift, kMaxRows) &&
                             Shift(last.row, last.absolute_row, place_.row_shift, kMaxRows))) &&
      (ref.whole_rows ||
       (Shift(first.column, first.absolute_column, place_.column_shift, kMaxColumns) &&
        Shift(last.column, last.absolute_column, place_.column_shift, kMaxColumns)));
  if (!moved) return CellValue(CellError::Ref);
  out.area.first_row = std::min(first.row, last.row);
  out.area.last_row = std::max(first.row, last.row);
  out.area.first_column = std::min(first.column, last.column);
  out.area.last_column = std::max(first.column, last.column);
  return out;
}

// A range where one value is wanted: its one cell, or the cell in the formula's row (of a
// column) or column (of a row), as Excel's implicit intersection; else #VALUE!.
CellValue Evaluation::Dereference(const Operand &operand) {
  if (const CellValue *value = std::get_if<CellValue>(&operand)) return *value;
  const AreaOperand &ref = std::get<AreaOperand>(operand);
  const CellArea &a = ref.area;
  std::uint32_t row = a.first_row, column = a.first_column;
  if (a.first_row != a.last_row) {
    if (a.first_column != a.last_column || place_.row < a.first_row || place_.row > a.last_row) {
      return CellError::Value;
    }
    row = place_.row;
  } else if (a.first_column != a.last_column) {
    if (place_.column < a.first_column || place_.column > a.last_column) return CellError::Value;
    column = place_.column;
  }
  return cells_.Value(ref.sheet, row, column);
}

CellValue Evaluation::Binary(const FormulaNode &node) {
  const CellValue left = Scalar(node.children.at(0));
  const CellValue right = Scalar(node.children.at(1));
  if (const CellError *error = std::get_if<CellError>(&left)) return *error;
  if (const CellError *error = std::get_if<CellError>(&right)) return *error;
  const std::string &op = node.text;
  if (op == "&") {
    std::string text = TextOf(left) + TextOf(right);
    // Excel's limit of a cell's text, which also keeps doubling chains of cells bounded.
    if (text.size() > kMaxCellText) return CellError::Value;
    return CellText(text);
  }
  if (op.size() == 1 && op != "=" && op != "<" && op != ">") {
    const auto x = NumberOf(left, place_.dates);
    if (const CellError *error = std::get_if<CellError>(&x)) return *error;
    const auto y = NumberOf(right, place_.dates);
    if (const CellError *error = std::get_if<CellError>(&y)) return *error;
    return Arithmetic(op[0], std::get<double>(x), std::get<double>(y));
  }
  const int order = Compare(left, right);
  if (op == "=") return order == 0;
  if (op == "<>") return order != 0;
  if (op == "<") return order < 0;
  if (op == ">") return order > 0;
  if (op == "<=") return order <= 0;
  return order >= 0; // ">="
}

CellValue EvaluateFormula(const FormulaNode &tree, const FormulaPlace &place, FormulaCells &cells,
                          std::size_t &depth) {
  Evaluation evaluation(place, cells, depth);
  CellValue value = evaluation.Scalar(tree);
  // A formula showing an empty cell shows 0.
  if (std::holds_alternative<std::monostate>(value)) return 0.0;
  return value;
}

} // namespace trevallo::workbook
