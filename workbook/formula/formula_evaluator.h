// Evaluates a formula's tree over the cells of a workbook, as Excel computes it: numbers, texts,
// logical values and error values; ranges for the functions that take them. The functions known
// are those of formula_functions.h.
//
// Contract:
// - The result is a cell value; an error value (#DIV/0!, #VALUE!, #REF!, #NAME?, #NUM!, #N/A) is
//   a result like any other. A reference to an empty cell gives 0, as Excel shows it.
// - What cannot be evaluated (an unknown function, a sheet the workbook does not have, a
//   reference to a cell that gives no value, a cycle, a limit passed) throws FormulaError, never a
//   made-up value.
// - Bounded: the evaluation of one formula and of the cells it reaches nests at most
//   kMaxEvaluationDepth levels; beyond, FormulaDepthError (the cell may be computed once the
//   cells it reaches are).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "workbook/formula/formula_error.h"
#include "workbook/formula/formula_tree.h"
#include "workbook/model/cell_reference.h"
#include "workbook/model/cell_value.h"

namespace trevallo::workbook {

// Some four frames of the stack a level: a few hundred kilobytes at most, in any thread.
inline constexpr std::size_t kMaxEvaluationDepth = 400;

class FormulaDepthError : public FormulaError {
public:
  FormulaDepthError()
      : FormulaError("引用链过长（嵌套超过 " + std::to_string(kMaxEvaluationDepth) + " 层）") {}
};

// The cells a formula reads. A sheet is known by a number the source gives for its name.
class FormulaCells {
public:
  virtual ~FormulaCells() = default;
  // The worksheet of that name (case ignored); -1 when there is none.
  virtual std::int64_t SheetNamed(const std::string &name) = 0;
  // A cell's value (a formula cell's computed on demand: it may throw FormulaError).
  virtual CellValue Value(std::int64_t sheet, std::uint32_t row, std::uint32_t column) = 0;
  // Every cell holding a value inside `area`, in no particular order.
  virtual void ForEach(std::int64_t sheet, const CellArea &area,
                       const std::function<void(const CellValue &)> &visit) = 0;
};

// Where the formula is: its sheet and cell, and, for a shared formula's cell, how far it lies
// from the cell its text is written for.
struct FormulaPlace {
  std::int64_t sheet = 0;
  std::uint32_t row = 0;
  std::uint32_t column = 0;
  std::int32_t row_shift = 0;
  std::int32_t column_shift = 0;
  DateSystem dates = DateSystem::Date1900;
};

// `depth` counts the levels already nested by the cells that asked for this one.
CellValue EvaluateFormula(const FormulaNode &tree, const FormulaPlace &place, FormulaCells &cells,
                          std::size_t &depth);

} // namespace trevallo::workbook
