#include "workbook/formula/formula_tree.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include "workbook/formula/formula_error.h"
#include "workbook/model/number_text.h"
#include "workbook/text/ascii_case.h"

namespace trevallo::workbook {

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// What a name (of a function, a sheet, a defined name) may hold beside letters and digits.
bool IsNameChar(char c) {
  return IsLetter(c) || IsDigit(c) || c == '_' || c == '.' || c == '\\' ||
         static_cast<unsigned char>(c) >= 0x80;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char &c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Reads "$AB" or "$12" parts of a reference end from `text` at `at`.
bool TakeColumn(std::string_view text, std::size_t &at, FormulaRefEnd &end) {
  std::size_t i = at;
  end.absolute_column = i < text.size() && text[i] == '$';
  if (end.absolute_column) ++i;
  std::uint32_t column = 0;
  std::size_t letters = 0;
  while (i < text.size() && IsLetter(text[i]) && letters < 4) {
    column = column * 26 + static_cast<std::uint32_t>(std::toupper(text[i]) - 'A' + 1);
    ++i;
    ++letters;
  }
  if (letters == 0 || letters > 3 || column > kMaxColumns) return false;
  end.column = column - 1;
  at = i;
  return true;
}

bool TakeRow(std::string_view text, std::size_t &at, FormulaRefEnd &end) {
  std::size_t i = at;
  end.absolute_row = i < text.size() && text[i] == '$';
  if (end.absolute_row) ++i;
  std::uint64_t row = 0;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i]) && digits < 8) {
    row = row * 10 + static_cast<std::uint64_t>(text[i] - '0');
    ++i;
    ++digits;
  }
  if (digits == 0 || row < 1 || row > kMaxRows) return false;
  end.row = static_cast<std::uint32_t>(row - 1);
  at = i;
  return true;
}

bool EndsName(std::string_view text, std::size_t at) {
  return at >= text.size() || !(IsNameChar(text[at]) || text[at] == '(' || text[at] == '$');
}

// A reference at `at` ("B2", "$A$1:B3", "A:C", "2:5"), its end put in `at`; nullopt when the text
// there is no reference.
std::optional<FormulaRef> TakeReference(std::string_view text, std::size_t &at) {
  FormulaRef ref;
  std::size_t i = at;
  if (TakeColumn(text, i, ref.first)) {
    std::size_t after_column = i;
    if (TakeRow(text, i, ref.first)) {
      ref.last = ref.first;
      std::size_t j = i;
      if (j < text.size() && text[j] == ':') {
        ++j;
        FormulaRefEnd last;
        if (TakeColumn(text, j, last) && TakeRow(text, j, last) && EndsName(text, j)) {
          ref.last = last;
          i = j;
        }
      }
      if (!EndsName(text, i)) return std::nullopt;
      at = i;
      return ref;
    }
    // Whole columns: "A:C".
    i = after_column;
    if (i < text.size() && text[i] == ':') {
      ++i;
      if (TakeColumn(text, i, ref.last) && EndsName(text, i)) {
        ref.whole_columns = true;
        ref.first.row = 0;
        ref.last.row = kMaxRows - 1;
        at = i;
        return ref;
      }
    }
    return std::nullopt;
  }
  // Whole rows: "2:5".
  if (TakeRow(text, i, ref.first) && i < text.size() && text[i] == ':') {
    ++i;
    if (TakeRow(text, i, ref.last) && EndsName(text, i)) {
      ref.whole_rows = true;
      ref.first.column = 0;
      ref.last.column = kMaxColumns - 1;
      at = i;
      return ref;
    }
  }
  return std::nullopt;
}

class Parser {
public:
  explicit Parser(std::string_view text) : text_(text) {}

  FormulaNode Parse() {
    if (text_.size() > kMaxFormulaText) {
      throw FormulaError("公式过长（超过 " + std::to_string(kMaxFormulaText) + " 个字符）");
    }
    SkipSpace();
    if (at_ < text_.size() && text_[at_] == '=') ++at_; // a text given with its "="
    FormulaNode node = Comparison();
    SkipSpace();
    if (at_ != text_.size()) Fail("无法识别的内容");
    return node;
  }

private:
  [[noreturn]] void Fail(const std::string &what) const {
    throw FormulaError(what + "（第 " + std::to_string(at_ + 1) + " 个字符处）");
  }
  void SkipSpace() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }
  bool Take(std::string_view op) {
    SkipSpace();
    if (text_.substr(at_, op.size()) != op) return false;
    at_ += op.size();
    return true;
  }
  // Each level of nesting passes here, so that a deep text is refused, not recursed into.
  struct Nest {
    explicit Nest(Parser &parser) : parser(parser) {
      if (++parser.depth_ > kMaxFormulaDepth) {
        parser.Fail("嵌套过深（超过 " + std::to_string(kMaxFormulaDepth) + " 层）");
      }
    }
    ~Nest() { --parser.depth_; }
    Parser &parser;
  };

  // The node's depth from its children's; a chain of operators deepens the tree without nesting.
  void Deepen(FormulaNode &node) const {
    std::size_t depth = 0;
    for (const FormulaNode &child : node.children)
      depth = std::max<std::size_t>(depth, child.depth);
    if (depth + 1 > kMaxTreeDepth)
      Fail("公式过于复杂（超过 " + std::to_string(kMaxTreeDepth) + " 层）");
    node.depth = static_cast<std::uint16_t>(depth + 1);
  }
  FormulaNode Binary(std::string op, FormulaNode left, FormulaNode right) const {
    FormulaNode node;
    node.kind = FormulaNodeKind::Binary;
    node.text = std::move(op);
    node.children.push_back(std::move(left));
    node.children.push_back(std::move(right));
    Deepen(node);
    return node;
  }

  FormulaNode Comparison() {
    FormulaNode left = Concatenation();
    for (;;) {
      std::string op;
      for (const char *candidate : {"<>", "<=", ">=", "=", "<", ">"}) {
        if (Take(candidate)) {
          op = candidate;
          break;
        }
      }
      if (op.empty()) return left;
      left = Binary(op, std::move(left), Concatenation());
    }
  }
  FormulaNode Concatenation() {
    FormulaNode left = Additive();
    while (Take("&"))
      left = Binary("&", std::move(left), Additive());
    return left;
  }
  FormulaNode Additive() {
    FormulaNode left = Multiplicative();
    for (;;) {
      if (Take("+")) {
        left = Binary("+", std::move(left), Multiplicative());
      } else if (Take("-")) {
        left = Binary("-", std::move(left), Multiplicative());
      } else {
        return left;
      }
    }
  }
  FormulaNode Multiplicative() {
    FormulaNode left = Power();
    for (;;) {
      if (Take("*")) {
        left = Binary("*", std::move(left), Power());
      } else if (Take("/")) {
        left = Binary("/", std::move(left), Power());
      } else {
        return left;
      }
    }
  }
  FormulaNode Power() {
    FormulaNode left = Unary();
    while (Take("^"))
      left = Binary("^", std::move(left), Unary());
    return left;
  }
  FormulaNode Unary() {
    Nest nest(*this);
    if (Take("-")) {
      FormulaNode node;
      node.kind = FormulaNodeKind::Negate;
      node.children.push_back(Unary());
      Deepen(node);
      return node;
    }
    if (Take("+")) return Unary();
    FormulaNode node = Primary();
    while (Take("%")) {
      FormulaNode percent;
      percent.kind = FormulaNodeKind::Percent;
      percent.children.push_back(std::move(node));
      Deepen(percent);
      node = std::move(percent);
    }
    return node;
  }

  FormulaNode Primary() {
    SkipSpace();
    if (at_ >= text_.size()) Fail("公式不完整");
    const char c = text_[at_];
    if (c == '(') {
      ++at_;
      FormulaNode inner = Comparison();
      if (!Take(")")) Fail(Take(",") ? "不支持区域的并集" : "缺少右括号");
      return inner;
    }
    if (c == '"') return TextConstant();
    if (c == '#') return ErrorConstant();
    if (c == '{') Fail("不支持数组常量");
    if (c == '[') Fail("不支持外部或结构化引用");
    if (c == '\'') return QuotedSheetReference();
    if (IsDigit(c) || c == '.') {
      std::size_t at = at_;
      if (auto ref = TakeReference(text_, at)) { // whole rows: "2:5"
        at_ = at;
        return Reference(std::move(*ref));
      }
      return NumberConstant();
    }
    if (IsNameChar(c) || c == '$') return NameOrReference();
    Fail("无法识别的内容");
  }

  FormulaNode NumberConstant() {
    std::size_t end = at_;
    while (end < text_.size() && (IsDigit(text_[end]) || text_[end] == '.'))
      ++end;
    if (end < text_.size() && (text_[end] == 'E' || text_[end] == 'e')) {
      std::size_t exponent = end + 1;
      if (exponent < text_.size() && (text_[exponent] == '+' || text_[exponent] == '-')) ++exponent;
      if (exponent < text_.size() && IsDigit(text_[exponent])) {
        end = exponent;
        while (end < text_.size() && IsDigit(text_[end]))
          ++end;
      }
    }
    const std::optional<double> number = ParseNumberText(text_.substr(at_, end - at_));
    if (!number) Fail("无效的数字");
    at_ = end;
    FormulaNode node;
    node.kind = FormulaNodeKind::Number;
    node.number = *number;
    return node;
  }

  FormulaNode TextConstant() {
    FormulaNode node;
    node.kind = FormulaNodeKind::Text;
    for (++at_;; ++at_) {
      if (at_ >= text_.size()) Fail("文本缺少右引号");
      if (text_[at_] == '"') {
        if (at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
          node.text += '"';
          ++at_;
          continue;
        }
        ++at_;
        return node;
      }
      node.text += text_[at_];
    }
  }

  FormulaNode ErrorConstant() {
    static constexpr CellError kAll[] = {CellError::Null, CellError::Div0,       CellError::Value,
                                         CellError::Ref,  CellError::Name,       CellError::Num,
                                         CellError::NA,   CellError::GettingData};
    for (CellError error : kAll) {
      const std::string_view name = CellErrorText(error);
      if (EqualsIgnoringAsciiCase(text_.substr(at_, name.size()), name)) {
        at_ += name.size();
        FormulaNode node;
        node.kind = FormulaNodeKind::Error;
        node.error = error;
        return node;
      }
    }
    Fail("无效的错误值");
  }

  // 'Sheet 2'!A1:B3, the apostrophe doubled inside.
  FormulaNode QuotedSheetReference() {
    std::string sheet;
    for (++at_;; ++at_) {
      if (at_ >= text_.size()) Fail("工作表名缺少右引号");
      if (text_[at_] == '\'') {
        if (at_ + 1 < text_.size() && text_[at_ + 1] == '\'') {
          sheet += '\'';
          ++at_;
          continue;
        }
        ++at_;
        break;
      }
      sheet += text_[at_];
    }
    if (at_ >= text_.size() || text_[at_] != '!') Fail("工作表名后缺少“!”");
    ++at_;
    return SheetReference(std::move(sheet));
  }

  FormulaNode SheetReference(std::string sheet) {
    if (sheet.empty()) Fail("工作表名为空");
    if (sheet.find(':') != std::string::npos) Fail("不支持跨多张工作表的引用");
    std::optional<FormulaRef> ref = TakeReference(text_, at_);
    if (!ref) Fail("工作表名后不是单元格引用");
    ref->sheet = std::move(sheet);
    return Reference(std::move(*ref));
  }

  static FormulaNode Reference(FormulaRef ref) {
    FormulaNode node;
    node.kind = FormulaNodeKind::Reference;
    node.ref = std::move(ref);
    return node;
  }

  FormulaNode NameOrReference() {
    std::size_t end = at_;
    while (end < text_.size() && (IsNameChar(text_[end]) || text_[end] == '$'))
      ++end;
    const std::string_view name = text_.substr(at_, end - at_);
    if (end < text_.size() && text_[end] == '(') {
      at_ = end + 1;
      return Call(Upper(name));
    }
    if (end < text_.size() && text_[end] == '!') {
      at_ = end + 1;
      return SheetReference(std::string(name));
    }
    std::size_t at = at_;
    if (auto ref = TakeReference(text_, at)) {
      at_ = at;
      return Reference(std::move(*ref));
    }
    const std::string upper = Upper(name);
    if (upper == "TRUE" || upper == "FALSE") {
      at_ = end;
      FormulaNode node;
      node.kind = FormulaNodeKind::Logical;
      node.logical = upper == "TRUE";
      return node;
    }
    Fail("不支持名称“" + std::string(name) + "”");
  }

  FormulaNode Call(std::string name) {
    Nest nest(*this);
    FormulaNode node;
    node.kind = FormulaNodeKind::Call;
    node.text = std::move(name);
    if (Take(")")) return node;
    for (;;) {
      SkipSpace();
      if (at_ < text_.size() && (text_[at_] == ',' || text_[at_] == ')')) {
        node.children.emplace_back(); // left out
      } else {
        node.children.push_back(Comparison());
      }
      if (node.children.size() > 255) Fail("函数的参数过多");
      if (Take(")")) {
        Deepen(node);
        return node;
      }
      if (!Take(",")) Fail("函数参数之间缺少“,”");
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t depth_ = 0;
};

} // namespace

FormulaNode ParseFormula(std::string_view text) { return Parser(text).Parse(); }

} // namespace trevallo::workbook
