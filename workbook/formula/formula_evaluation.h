// The state of one formula's evaluation, shared by the operators (formula_evaluator.cpp) and the
// functions (formula_functions.cpp): what an operand is, and Excel's conversions between values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "workbook/formula/formula_evaluator.h"

namespace trevallo::workbook {

struct AreaOperand {
  std::int64_t sheet = 0;
  CellArea area;
};

// A value, or a reference not yet read (the functions that take ranges read it themselves).
using Operand = std::variant<CellValue, AreaOperand>;

class Evaluation {
public:
  Evaluation(const FormulaPlace &place, FormulaCells &cells, std::size_t &depth)
      : place_(place), cells_(cells), depth_(depth) {}

  Operand Evaluate(const FormulaNode &node);
  // The node's value, a reference read as Excel reads one where a single value is wanted (which
  // may compute the cell it refers to: a level of nesting too).
  CellValue Scalar(const FormulaNode &node);
  CellValue Dereference(const Operand &operand);

  const FormulaPlace &place() const { return place_; }
  FormulaCells &cells() { return cells_; }

private:
  // One level of nesting while it lives; past kMaxEvaluationDepth, FormulaDepthError.
  class Level {
  public:
    explicit Level(std::size_t &depth);
    ~Level() { --depth_; }
    Level(const Level &) = delete;
    Level &operator=(const Level &) = delete;

  private:
    std::size_t &depth_;
  };

  Operand Reference(const FormulaRef &ref);
  CellValue Binary(const FormulaNode &node);

  const FormulaPlace &place_;
  FormulaCells &cells_;
  std::size_t &depth_;
};

// A number where one is wanted: empty is 0, a logical value 1 or 0, a text read as a typed entry
// ("5", "2000-1-31"); otherwise the error value (#VALUE!, or the value's own error).
std::variant<double, CellError> NumberOf(const CellValue &value, DateSystem dates);
std::variant<bool, CellError> LogicalOf(const CellValue &value, DateSystem dates);
std::string TextOf(const CellValue &value); // a number in general form, TRUE/FALSE
// A finite number as the value; NaN or infinity is #NUM!.
CellValue NumberValue(double number);

// A function call; FormulaError for a function not known.
CellValue CallFunction(const FormulaNode &call, Evaluation &evaluation);

} // namespace trevallo::workbook
