#include "workbook/biff/formula_text.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "workbook/biff/record_text.h"
#include "workbook/model/cell_reference.h"
#include "workbook/model/cell_value.h"

namespace trevallo::workbook {
namespace {

struct FunctionInfo {
  const char *name;
  int arguments; // -1: the token says how many
};

// Built-in functions by their BIFF index: those that measurement workbooks use.
const std::unordered_map<std::uint16_t, FunctionInfo> &Functions() {
  static const std::unordered_map<std::uint16_t, FunctionInfo> table = {
      {0, {"COUNT", -1}},         {1, {"IF", -1}},           {2, {"ISNA", 1}},
      {3, {"ISERROR", 1}},        {4, {"SUM", -1}},          {5, {"AVERAGE", -1}},
      {6, {"MIN", -1}},           {7, {"MAX", -1}},          {8, {"ROW", -1}},
      {9, {"COLUMN", -1}},        {10, {"NA", 0}},           {11, {"NPV", -1}},
      {12, {"STDEV", -1}},        {13, {"DOLLAR", -1}},      {14, {"FIXED", -1}},
      {15, {"SIN", 1}},           {16, {"COS", 1}},          {17, {"TAN", 1}},
      {18, {"ATAN", 1}},          {19, {"PI", 0}},           {20, {"SQRT", 1}},
      {21, {"EXP", 1}},           {22, {"LN", 1}},           {23, {"LOG10", 1}},
      {24, {"ABS", 1}},           {25, {"INT", 1}},          {26, {"SIGN", 1}},
      {27, {"ROUND", 2}},         {28, {"LOOKUP", -1}},      {29, {"INDEX", -1}},
      {30, {"REPT", 2}},          {31, {"MID", 3}},          {32, {"LEN", 1}},
      {33, {"VALUE", 1}},         {34, {"TRUE", 0}},         {35, {"FALSE", 0}},
      {36, {"AND", -1}},          {37, {"OR", -1}},          {38, {"NOT", 1}},
      {39, {"MOD", 2}},           {46, {"VAR", -1}},         {48, {"TEXT", 2}},
      {63, {"RAND", 0}},          {64, {"MATCH", -1}},       {65, {"DATE", 3}},
      {66, {"TIME", 3}},          {67, {"DAY", 1}},          {68, {"MONTH", 1}},
      {69, {"YEAR", 1}},          {70, {"WEEKDAY", -1}},     {71, {"HOUR", 1}},
      {72, {"MINUTE", 1}},        {73, {"SECOND", 1}},       {74, {"NOW", 0}},
      {76, {"ROWS", 1}},          {77, {"COLUMNS", 1}},      {78, {"OFFSET", -1}},
      {82, {"SEARCH", -1}},       {97, {"ATAN2", 2}},        {98, {"ASIN", 1}},
      {99, {"ACOS", 1}},          {100, {"CHOOSE", -1}},     {101, {"HLOOKUP", -1}},
      {102, {"VLOOKUP", -1}},     {109, {"LOG", -1}},        {111, {"CHAR", 1}},
      {112, {"LOWER", 1}},        {113, {"UPPER", 1}},       {115, {"LEFT", -1}},
      {116, {"RIGHT", -1}},       {117, {"EXACT", 2}},       {118, {"TRIM", 1}},
      {119, {"REPLACE", 4}},      {120, {"SUBSTITUTE", -1}}, {121, {"CODE", 1}},
      {124, {"FIND", -1}},        {126, {"ISERR", 1}},       {127, {"ISTEXT", 1}},
      {128, {"ISNUMBER", 1}},     {129, {"ISBLANK", 1}},     {140, {"DATEVALUE", 1}},
      {141, {"TIMEVALUE", 1}},    {148, {"INDIRECT", -1}},   {169, {"COUNTA", -1}},
      {183, {"PRODUCT", -1}},     {184, {"FACT", 1}},        {193, {"STDEVP", -1}},
      {194, {"VARP", -1}},        {197, {"TRUNC", -1}},      {198, {"ISLOGICAL", 1}},
      {212, {"ROUNDUP", 2}},      {213, {"ROUNDDOWN", 2}},   {216, {"RANK", -1}},
      {220, {"DAYS360", -1}},     {221, {"TODAY", 0}},       {227, {"MEDIAN", -1}},
      {228, {"SUMPRODUCT", -1}},  {285, {"FLOOR", 2}},       {288, {"CEILING", 2}},
      {307, {"CORREL", 2}},       {311, {"INTERCEPT", 2}},   {313, {"RSQ", 2}},
      {315, {"SLOPE", 2}},        {325, {"LARGE", 2}},       {326, {"SMALL", 2}},
      {336, {"CONCATENATE", -1}}, {337, {"POWER", 2}},       {342, {"RADIANS", 1}},
      {343, {"DEGREES", 1}},      {344, {"SUBTOTAL", -1}},   {345, {"SUMIF", -1}},
      {346, {"COUNTIF", 2}},      {347, {"COUNTBLANK", 1}},
  };
  return table;
}

const char *BinaryOperator(std::uint8_t token) {
  switch (token) {
  case 0x03: return "+";
  case 0x04: return "-";
  case 0x05: return "*";
  case 0x06: return "/";
  case 0x07: return "^";
  case 0x08: return "&";
  case 0x09: return "<";
  case 0x0A: return "<=";
  case 0x0B: return "=";
  case 0x0C: return ">=";
  case 0x0D: return ">";
  case 0x0E: return "<>";
  case 0x0F: return " "; // intersection
  case 0x10: return ","; // union
  case 0x11: return ":"; // range
  default: return nullptr;
  }
}

class Turner {
public:
  Turner(std::string_view tokens, const FormulaNames &names, FormulaBase base)
      : tokens_(tokens), names_(names), base_(base) {}

  TurnedFormula Run() {
    while (at_ < tokens_.size()) {
      if (!Step()) return {std::nullopt, untaken_};
    }
    if (stack_.size() != 1) return {std::nullopt, "不完整的公式"};
    return {std::move(stack_.back()), ""};
  }

private:
  bool Has(std::size_t count) const { return tokens_.size() - at_ >= count; }
  std::uint8_t U8() { return static_cast<std::uint8_t>(tokens_[at_++]); }
  std::uint16_t U16() {
    const auto low = static_cast<std::uint8_t>(tokens_[at_]);
    const auto high = static_cast<std::uint8_t>(tokens_[at_ + 1]);
    at_ += 2;
    return static_cast<std::uint16_t>(low | high << 8);
  }
  bool Untaken(const std::string &what) {
    untaken_ = what;
    return false;
  }
  bool Short() { return Untaken("截断的公式"); }
  bool Pop(std::size_t count, std::vector<std::string> &out) {
    if (stack_.size() < count) return Untaken("不完整的公式");
    out.assign(stack_.end() - static_cast<std::ptrdiff_t>(count), stack_.end());
    stack_.resize(stack_.size() - count);
    return true;
  }

  // A cell reference's text: the row field and the column field with its relative flags;
  // `offsets` for the relative references of shared formulas and names (RefN, AreaN).
  std::string Reference(std::uint16_t row, std::uint16_t column_field, bool offsets) const {
    const bool row_relative = (column_field & 0x8000) != 0;
    const bool column_relative = (column_field & 0x4000) != 0;
    std::uint32_t r = row;
    std::uint32_t c = column_field & 0x3FFF;
    if (offsets && row_relative) r = (base_.row + static_cast<std::int16_t>(row)) & 0xFFFF;
    if (offsets && column_relative) {
      c = (base_.column + static_cast<std::int8_t>(column_field & 0xFF)) & 0xFF;
    }
    return (column_relative ? "" : "$") + ColumnLetters(c) + (row_relative ? "" : "$") +
           std::to_string(r + 1);
  }

  bool SheetPrefix(std::uint16_t ixti, std::string &out) {
    if (ixti >= names_.externs.size()) return Untaken("引用了不存在的外部工作表项");
    const SheetRangeRef &range = names_.externs[ixti];
    if (!range.this_workbook) return Untaken("引用其他工作簿");
    if (range.first < 0 || range.last < 0) {
      out = "#REF!";
      return true;
    }
    const auto first = static_cast<std::size_t>(range.first);
    const auto last = static_cast<std::size_t>(range.last);
    if (first >= names_.sheets.size() || last >= names_.sheets.size()) {
      return Untaken("引用了不存在的工作表");
    }
    out = first == last ? QuotedSheetName(names_.sheets[first])
                        : QuotedSheetName(names_.sheets[first] + ":" + names_.sheets[last]);
    out += "!";
    return true;
  }

  bool StringToken() {
    if (!Has(2)) return Short();
    const std::size_t count = U8();
    const bool wide = (U8() & 0x01) != 0;
    const std::size_t bytes = count * (wide ? 2 : 1);
    if (!Has(bytes)) return Short();
    std::string text;
    if (wide) {
      std::u16string units(count, u'\0');
      for (std::size_t i = 0; i < count; ++i)
        units[i] = U16();
      AppendUtf16AsUtf8(units, text);
    } else {
      AppendLatin1AsUtf8(tokens_.substr(at_, bytes), text);
      at_ += bytes;
    }
    std::string quoted = "\"";
    for (char c : text) {
      if (c == '"') quoted += '"';
      quoted += c;
    }
    stack_.push_back(quoted + "\"");
    return true;
  }

  bool Attribute() {
    if (!Has(3)) return Short();
    const std::uint8_t flags = U8();
    const std::uint16_t data = U16();
    if ((flags & 0x04) != 0) { // CHOOSE's jump table
      const std::size_t table = (static_cast<std::size_t>(data) + 1) * 2;
      if (!Has(table)) return Short();
      at_ += table;
    }
    if ((flags & 0x10) != 0) { // SUM of one argument
      std::vector<std::string> args;
      if (!Pop(1, args)) return false;
      stack_.push_back("SUM(" + args[0] + ")");
    }
    return true; // IF, GOTO, volatile and spacing marks change nothing of the text
  }

  bool Function(std::uint16_t index, int count) {
    if (index == 255 && count > 0) { // an add-in or macro function: its name comes first
      std::vector<std::string> args;
      if (!Pop(static_cast<std::size_t>(count), args)) return false;
      std::string text = args[0] + "(";
      for (std::size_t i = 1; i < args.size(); ++i)
        text += (i > 1 ? "," : "") + args[i];
      stack_.push_back(text + ")");
      return true;
    }
    const auto found = Functions().find(index);
    if (found == Functions().end()) return Untaken("函数 #" + std::to_string(index));
    if (count < 0) count = found->second.arguments;
    if (count < 0) return Untaken("函数 " + std::string(found->second.name) + " 的参数个数");
    std::vector<std::string> args;
    if (!Pop(static_cast<std::size_t>(count), args)) return false;
    std::string text = std::string(found->second.name) + "(";
    for (std::size_t i = 0; i < args.size(); ++i)
      text += (i ? "," : "") + args[i];
    stack_.push_back(text + ")");
    return true;
  }

  bool Step() {
    const std::uint8_t token = U8();
    if (const char *op = BinaryOperator(token)) {
      std::vector<std::string> args;
      if (!Pop(2, args)) return false;
      stack_.push_back(args[0] + op + args[1]);
      return true;
    }
    // Reference tokens come in three classes (reference, value, array): 0x2X, 0x4X, 0x6X.
    const std::uint8_t base =
        token >= 0x20 ? static_cast<std::uint8_t>((token & 0x1F) | 0x20) : token;
    switch (base) {
    case 0x12:
    case 0x13: {
      std::vector<std::string> args;
      if (!Pop(1, args)) return false;
      stack_.push_back((base == 0x12 ? "+" : "-") + args[0]);
      return true;
    }
    case 0x14: {
      std::vector<std::string> args;
      if (!Pop(1, args)) return false;
      stack_.push_back(args[0] + "%");
      return true;
    }
    case 0x15: {
      std::vector<std::string> args;
      if (!Pop(1, args)) return false;
      stack_.push_back("(" + args[0] + ")");
      return true;
    }
    case 0x16: stack_.emplace_back(); return true;
    case 0x17: return StringToken();
    case 0x19: return Attribute();
    case 0x1C: {
      if (!Has(1)) return Short();
      const std::uint8_t code = U8();
      switch (code) {
      case 0x00:
      case 0x07:
      case 0x0F:
      case 0x17:
      case 0x1D:
      case 0x24:
      case 0x2A: stack_.emplace_back(CellErrorText(static_cast<CellError>(code))); return true;
      default: return Untaken("错误值代码 " + std::to_string(code));
      }
    }
    case 0x1D:
      if (!Has(1)) return Short();
      stack_.emplace_back(U8() ? "TRUE" : "FALSE");
      return true;
    case 0x1E:
      if (!Has(2)) return Short();
      stack_.push_back(std::to_string(U16()));
      return true;
    case 0x1F: {
      if (!Has(8)) return Short();
      double value;
      std::memcpy(&value, tokens_.data() + at_, sizeof value);
      at_ += 8;
      char buffer[32];
      auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
      stack_.emplace_back(buffer, ec == std::errc() ? end : buffer);
      return true;
    }
    case 0x21: {
      if (!Has(2)) return Short();
      return Function(U16(), -1);
    }
    case 0x22: {
      if (!Has(3)) return Short();
      const int count = U8() & 0x7F;
      return Function(U16() & 0x7FFF, count);
    }
    case 0x23: {
      if (!Has(4)) return Short();
      const std::uint16_t index = U16();
      at_ += 2;
      if (index == 0 || index > names_.names.size()) return Untaken("不存在的名称");
      stack_.push_back(names_.names[index - 1]);
      return true;
    }
    case 0x24:
    case 0x2C: {
      if (!Has(4)) return Short();
      const std::uint16_t row = U16();
      stack_.push_back(Reference(row, U16(), base == 0x2C || base_.references_from_base));
      return true;
    }
    case 0x25:
    case 0x2D: {
      if (!Has(8)) return Short();
      const std::uint16_t r1 = U16(), r2 = U16(), c1 = U16(), c2 = U16();
      const bool offsets = base == 0x2D || base_.references_from_base;
      stack_.push_back(Reference(r1, c1, offsets) + ":" + Reference(r2, c2, offsets));
      return true;
    }
    case 0x26: // the subexpression that follows computes the area itself
    case 0x27:
    case 0x28:
      if (!Has(6)) return Short();
      at_ += 6;
      return true;
    case 0x29:
      if (!Has(2)) return Short();
      at_ += 2;
      return true;
    case 0x2A:
      if (!Has(4)) return Short();
      at_ += 4;
      stack_.emplace_back("#REF!");
      return true;
    case 0x2B:
      if (!Has(8)) return Short();
      at_ += 8;
      stack_.emplace_back("#REF!");
      return true;
    case 0x3A:
    case 0x3C: {
      if (!Has(6)) return Short();
      const std::uint16_t ixti = U16(), row = U16(), column = U16();
      std::string prefix;
      if (!SheetPrefix(ixti, prefix)) return false;
      // A reference to a deleted sheet is #REF! alone; one made invalid keeps its sheet.
      if (prefix == "#REF!")
        stack_.push_back(prefix);
      else
        stack_.push_back(prefix + (base == 0x3C ? "#REF!" : Reference(row, column, false)));
      return true;
    }
    case 0x3B:
    case 0x3D: {
      if (!Has(10)) return Short();
      const std::uint16_t ixti = U16(), r1 = U16(), r2 = U16(), c1 = U16(), c2 = U16();
      std::string prefix;
      if (!SheetPrefix(ixti, prefix)) return false;
      if (prefix == "#REF!")
        stack_.push_back(prefix);
      else
        stack_.push_back(
            prefix +
            (base == 0x3D ? "#REF!" : Reference(r1, c1, false) + ":" + Reference(r2, c2, false)));
      return true;
    }
    default: {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", token);
      return Untaken(std::string("公式记号 ") + hex);
    }
    }
  }

  std::string_view tokens_;
  const FormulaNames &names_;
  FormulaBase base_;
  std::size_t at_ = 0;
  std::vector<std::string> stack_;
  std::string untaken_;
};

} // namespace

TurnedFormula FormulaText(std::string_view tokens, const FormulaNames &names, FormulaBase base) {
  return Turner(tokens, names, base).Run();
}

} // namespace trevallo::workbook
