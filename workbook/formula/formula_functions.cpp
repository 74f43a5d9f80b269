// The worksheet functions the evaluator knows, as Excel computes them: SUM, AVERAGE, MIN, MAX,
// COUNT, COUNTA, ABS, ROUND, ROUNDUP, ROUNDDOWN, INT, MOD, SQRT, POWER, EXP, LN, LOG, LOG10, PI,
// NA, IF, IFERROR, AND, OR, NOT, TRUE, FALSE, DATE. Any other name is no value: FormulaError.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <unordered_map>

#include "base/printf_number.h"
#include "workbook/formula/formula_evaluation.h"
#include "workbook/model/number_text.h"
#include "workbook/model/typed_entry.h"

namespace trevallo::workbook {

namespace {

using Arguments = std::vector<FormulaNode>;

// The numbers of the arguments as SUM and its kin take them: in a range only numbers count (texts,
// logical values and empty cells are skipped), a value given directly is converted; the first
// error value met is the result.
struct Numbers {
  std::vector<double> values;
  std::optional<CellError> error;
};

Numbers NumbersOf(const Arguments &args, Evaluation &evaluation) {
  Numbers out;
  for (const FormulaNode &arg : args) {
    if (out.error) break;
    const Operand operand = evaluation.Evaluate(arg);
    if (const auto *area = std::get_if<AreaOperand>(&operand)) {
      evaluation.cells().ForEach(area->sheet, area->area, [&](const CellValue &value) {
        if (const double *number = std::get_if<double>(&value)) out.values.push_back(*number);
        if (const CellError *error = std::get_if<CellError>(&value); error && !out.error)
          out.error = *error;
      });
      continue;
    }
    const CellValue &value = std::get<CellValue>(operand);
    if (std::holds_alternative<std::monostate>(value)) continue;
    const auto number = NumberOf(value, evaluation.place().dates);
    if (const CellError *error = std::get_if<CellError>(&number)) {
      out.error = *error;
    } else {
      out.values.push_back(std::get<double>(number));
    }
  }
  return out;
}

void NeedArguments(const FormulaNode &call, std::size_t least, std::size_t most) {
  if (call.children.size() < least || call.children.size() > most) {
    throw FormulaError("函数 " + call.text + " 的参数个数不对");
  }
}

// The arguments' numbers, or the first error among them.
std::variant<std::vector<double>, CellError> ScalarNumbers(const FormulaNode &call,
                                                           Evaluation &evaluation) {
  std::vector<double> numbers;
  for (const FormulaNode &arg : call.children) {
    const auto number = NumberOf(evaluation.Scalar(arg), evaluation.place().dates);
    if (const CellError *error = std::get_if<CellError>(&number)) return *error;
    numbers.push_back(std::get<double>(number));
  }
  return numbers;
}

// Rounds as Excel does: on the value's 15 significant digits, halves away from zero, so that
// ROUND(2.675, 2) is 2.68 although the double 2.675 lies below it.
double RoundDigits(double x, double digits, int direction) {
  const int n = static_cast<int>(std::trunc(std::clamp(digits, -308.0, 308.0)));
  if (n > 15) return x;
  const double factor = std::pow(10.0, std::abs(n));
  double scaled = n >= 0 ? x * factor : x / factor;
  if (!std::isfinite(scaled)) return x;
  if (const auto decimal = ParseNumberText(PrintfNumber(scaled, 'e', 14))) scaled = *decimal;
  double whole = direction > 0   ? (scaled < 0 ? -std::ceil(-scaled) : std::ceil(scaled))
                 : direction < 0 ? std::trunc(scaled)
                                 : std::round(scaled);
  return n >= 0 ? whole / factor : whole * factor;
}

// DATE(year, month, day): years 0–1899 count from 1900, months and days beyond their range roll
// over into the next (or back into the last) as Excel rolls them.
CellValue DateOf(double year, double month, double day, DateSystem dates) {
  if (std::abs(year) > 1e5 || std::abs(month) > 1e6 || std::abs(day) > 1e8) return CellError::Num;
  std::int64_t y = static_cast<std::int64_t>(std::trunc(year));
  std::int64_t m = static_cast<std::int64_t>(std::trunc(month));
  const std::int64_t d = static_cast<std::int64_t>(std::trunc(day));
  if (y >= 0 && y < 1900) y += 1900;
  const std::int64_t months = y * 12 + (m - 1);
  y = months >= 0 ? months / 12 : -((-months + 11) / 12);
  m = months - y * 12 + 1;
  const auto first = DateSerial(static_cast<int>(y), static_cast<int>(m), 1, dates);
  if (!first) return CellError::Num;
  const double serial = *first + static_cast<double>(d - 1);
  if (serial < 0 || serial > 2958465) return CellError::Num; // 9999-12-31
  return serial;
}

using Function = std::function<CellValue(const FormulaNode &, Evaluation &)>;

// One number in, one out: f gives nullopt where Excel gives #NUM!.
Function Unary(std::function<std::optional<double>(double)> f) {
  return [f](const FormulaNode &call, Evaluation &evaluation) -> CellValue {
    NeedArguments(call, 1, 1);
    const auto numbers = ScalarNumbers(call, evaluation);
    if (const CellError *error = std::get_if<CellError>(&numbers)) return *error;
    const auto result = f(std::get<std::vector<double>>(numbers)[0]);
    return result ? NumberValue(*result) : CellValue(CellError::Num);
  };
}

Function Aggregate(std::function<CellValue(const std::vector<double> &)> f) {
  return [f](const FormulaNode &call, Evaluation &evaluation) -> CellValue {
    const Numbers numbers = NumbersOf(call.children, evaluation);
    if (numbers.error) return *numbers.error;
    return f(numbers.values);
  };
}

Function Rounding(int direction) {
  return [direction](const FormulaNode &call, Evaluation &evaluation) -> CellValue {
    NeedArguments(call, direction == 0 ? 1 : 2, 2);
    const auto numbers = ScalarNumbers(call, evaluation);
    if (const CellError *error = std::get_if<CellError>(&numbers)) return *error;
    const auto &n = std::get<std::vector<double>>(numbers);
    return NumberValue(RoundDigits(n[0], n.size() > 1 ? n[1] : 0, direction));
  };
}

// AND and OR: logical values and numbers count (in a range, texts and empty cells are skipped);
// with none, #VALUE!.
Function Logical(bool all) {
  return [all](const FormulaNode &call, Evaluation &evaluation) -> CellValue {
    NeedArguments(call, 1, 255);
    std::optional<bool> result;
    std::optional<CellError> error;
    const auto take = [&](const CellValue &value, bool in_range) {
      if (error || std::holds_alternative<std::monostate>(value)) return;
      if (in_range && std::holds_alternative<CellText>(value)) return;
      const auto logical = LogicalOf(value, evaluation.place().dates);
      if (const CellError *e = std::get_if<CellError>(&logical)) {
        error = *e;
        return;
      }
      const bool b = std::get<bool>(logical);
      result = result ? (all ? *result && b : *result || b) : b;
    };
    for (const FormulaNode &arg : call.children) {
      const Operand operand = evaluation.Evaluate(arg);
      if (const auto *area = std::get_if<AreaOperand>(&operand)) {
        evaluation.cells().ForEach(area->sheet, area->area,
                                   [&](const CellValue &value) { take(value, true); });
      } else {
        take(std::get<CellValue>(operand), false);
      }
    }
    if (error) return *error;
    if (!result) return CellError::Value;
    return *result;
  };
}

CellValue If(const FormulaNode &call, Evaluation &evaluation) {
  NeedArguments(call, 1, 3);
  const auto condition = LogicalOf(evaluation.Scalar(call.children[0]), evaluation.place().dates);
  if (const CellError *error = std::get_if<CellError>(&condition)) return *error;
  // Only the branch taken is evaluated, as Excel does: the other may refer to anything.
  const std::size_t branch = std::get<bool>(condition) ? 1 : 2;
  if (branch >= call.children.size()) return false;
  return evaluation.Scalar(call.children[branch]);
}

CellValue IfError(const FormulaNode &call, Evaluation &evaluation) {
  NeedArguments(call, 2, 2);
  CellValue value = evaluation.Scalar(call.children[0]);
  if (std::holds_alternative<CellError>(value)) return evaluation.Scalar(call.children[1]);
  return value;
}

CellValue Count(const FormulaNode &call, Evaluation &evaluation, bool any) {
  double count = 0;
  for (const FormulaNode &arg : call.children) {
    const Operand operand = evaluation.Evaluate(arg);
    if (const auto *area = std::get_if<AreaOperand>(&operand)) {
      evaluation.cells().ForEach(area->sheet, area->area, [&](const CellValue &value) {
        if (any ? !std::holds_alternative<std::monostate>(value)
                : std::holds_alternative<double>(value))
          ++count;
      });
      continue;
    }
    const CellValue &value = std::get<CellValue>(operand);
    if (any) {
      if (arg.kind != FormulaNodeKind::Missing) ++count;
    } else if (!std::holds_alternative<CellError>(value) &&
               std::holds_alternative<double>(NumberOf(value, evaluation.place().dates)) &&
               !std::holds_alternative<std::monostate>(value)) {
      ++count;
    }
  }
  return count;
}

CellValue Binary(const FormulaNode &call, Evaluation &evaluation,
                 const std::function<CellValue(double, double)> &f) {
  NeedArguments(call, 2, 2);
  const auto numbers = ScalarNumbers(call, evaluation);
  if (const CellError *error = std::get_if<CellError>(&numbers)) return *error;
  const auto &n = std::get<std::vector<double>>(numbers);
  return f(n[0], n[1]);
}

CellValue Power(double x, double y) {
  if (x == 0 && y < 0) return CellError::Div0;
  if (x == 0 && y == 0) return CellError::Num;
  return NumberValue(std::pow(x, y));
}

CellValue Mod(double x, double y) {
  if (y == 0) return CellError::Div0;
  return NumberValue(x - y * std::floor(x / y));
}

CellValue Log(const FormulaNode &call, Evaluation &evaluation) {
  NeedArguments(call, 1, 2);
  const auto numbers = ScalarNumbers(call, evaluation);
  if (const CellError *error = std::get_if<CellError>(&numbers)) return *error;
  const auto &n = std::get<std::vector<double>>(numbers);
  const double base = n.size() > 1 ? n[1] : 10;
  if (n[0] <= 0 || base <= 0) return CellError::Num;
  if (base == 1) return CellError::Div0;
  return NumberValue(std::log(n[0]) / std::log(base));
}

CellValue Date(const FormulaNode &call, Evaluation &evaluation) {
  NeedArguments(call, 3, 3);
  const auto numbers = ScalarNumbers(call, evaluation);
  if (const CellError *error = std::get_if<CellError>(&numbers)) return *error;
  const auto &n = std::get<std::vector<double>>(numbers);
  return DateOf(n[0], n[1], n[2], evaluation.place().dates);
}

CellValue Constant(const FormulaNode &call, CellValue value) {
  NeedArguments(call, 0, 0);
  return value;
}

std::optional<double> Positive(double x, double (*f)(double)) {
  if (x <= 0) return std::nullopt;
  return f(x);
}

const std::unordered_map<std::string, Function> &Functions() {
  static const std::unordered_map<std::string, Function> table = {
      {"SUM", Aggregate([](const std::vector<double> &n) -> CellValue {
         double sum = 0;
         for (double x : n)
           sum += x;
         return NumberValue(sum);
       })},
      {"AVERAGE", Aggregate([](const std::vector<double> &n) -> CellValue {
         if (n.empty()) return CellError::Div0;
         double sum = 0;
         for (double x : n)
           sum += x;
         return NumberValue(sum / static_cast<double>(n.size()));
       })},
      {"MIN", Aggregate([](const std::vector<double> &n) -> CellValue {
         return n.empty() ? 0.0 : *std::min_element(n.begin(), n.end());
       })},
      {"MAX", Aggregate([](const std::vector<double> &n) -> CellValue {
         return n.empty() ? 0.0 : *std::max_element(n.begin(), n.end());
       })},
      {"COUNT", [](const FormulaNode &c, Evaluation &e) { return Count(c, e, false); }},
      {"COUNTA", [](const FormulaNode &c, Evaluation &e) { return Count(c, e, true); }},
      {"ABS", Unary([](double x) -> std::optional<double> { return std::abs(x); })},
      {"INT", Unary([](double x) -> std::optional<double> { return std::floor(x); })},
      {"SQRT", Unary([](double x) -> std::optional<double> {
         if (x < 0) return std::nullopt;
         return std::sqrt(x);
       })},
      {"EXP", Unary([](double x) -> std::optional<double> { return std::exp(x); })},
      {"LN",
       Unary([](double x) -> std::optional<double> { return Positive(x, [](double v) {
               return std::log(v);
             }); })},
      {"LOG10",
       Unary([](double x) -> std::optional<double> { return Positive(x, [](double v) {
               return std::log10(v);
             }); })},
      {"LOG", Log},
      {"ROUND", Rounding(0)},
      {"ROUNDUP", Rounding(1)},
      {"ROUNDDOWN", Rounding(-1)},
      {"POWER", [](const FormulaNode &c, Evaluation &e) { return Binary(c, e, Power); }},
      {"MOD", [](const FormulaNode &c, Evaluation &e) { return Binary(c, e, Mod); }},
      {"NA", [](const FormulaNode &c, Evaluation &) { return Constant(c, CellError::NA); }},
      {"PI", [](const FormulaNode &c, Evaluation &) { return Constant(c, 3.141592653589793); }},
      {"TRUE", [](const FormulaNode &c, Evaluation &) { return Constant(c, true); }},
      {"FALSE", [](const FormulaNode &c, Evaluation &) { return Constant(c, false); }},
      {"IF", If},
      {"IFERROR", IfError},
      {"AND", Logical(true)},
      {"OR", Logical(false)},
      {"NOT",
       [](const FormulaNode &c, Evaluation &e) -> CellValue {
         NeedArguments(c, 1, 1);
         const auto b = LogicalOf(e.Scalar(c.children[0]), e.place().dates);
         if (const CellError *error = std::get_if<CellError>(&b)) return *error;
         return !std::get<bool>(b);
       }},
      {"DATE", Date},
  };
  return table;
}

} // namespace

CellValue CallFunction(const FormulaNode &call, Evaluation &evaluation) {
  const auto &functions = Functions();
  const auto found = functions.find(call.text);
  if (found == functions.end()) throw FormulaError("不支持函数 " + call.text);
  return found->second(call, evaluation);
}

} // namespace trevallo::workbook
