// A formula's text (A1 style, as OOXML stores it, without the leading "=") read into a small
// tree: constants, cell and area references (on other sheets too), unary and binary operators,
// percent and function calls, with Excel's precedence (negation binds tighter than ^, so
// -2^2 is 4; ^ and the others associate to the left).
//
// Contract: ParseFormula reads the whole text or throws FormulaError saying what it could not
// read (a union, an intersection, an array constant, a structured or external reference, a
// defined name are not read). Bounded: a text beyond kMaxFormulaText characters and nesting
// deeper than kMaxFormulaDepth or a tree deeper than kMaxTreeDepth are refused, never a deep
// recursion.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/model/cell_value.h"

namespace trevallo::workbook {

inline constexpr std::size_t kMaxFormulaText = 8192; // Excel's own limit
inline constexpr std::size_t kMaxFormulaDepth = 64;  // nesting of parentheses and calls
inline constexpr std::size_t kMaxTreeDepth = 100;    // levels of the tree: 1+1+…+1 counts each +

// An end of a reference: 0-based; `absolute_*` for a "$" before that part, which a shared
// formula's cells keep while the relative parts move with the cell.
struct FormulaRefEnd {
  std::uint32_t row = 0;
  std::uint32_t column = 0;
  bool absolute_row = false;
  bool absolute_column = false;
};

// "B2", "$A$1:B3", "A:A" (whole columns), "1:3" (whole rows), on a sheet when `sheet` is named.
struct FormulaRef {
  std::string sheet; // empty: the formula's own sheet
  FormulaRefEnd first, last;
  bool whole_columns = false;
  bool whole_rows = false;
};

enum class FormulaNodeKind {
  Number,
  Text,
  Logical,
  Error,
  Reference,
  Negate,  // unary minus; unary plus is dropped
  Percent, // postfix %
  Binary,  // op: + - * / ^ & = <> < > <= >=
  Call,    // name: the function's name in upper case
  Missing, // an argument left out: IF(A1,,2)
};

struct FormulaNode {
  FormulaNodeKind kind = FormulaNodeKind::Missing;
  double number = 0;
  bool logical = false;
  CellError error = CellError::Value;
  std::string text; // the text constant, the operator or the function's name
  FormulaRef ref;
  std::vector<FormulaNode> children; // operands, or the call's arguments
  std::uint16_t depth = 1;           // levels of the tree from this node down
};

FormulaNode ParseFormula(std::string_view text);

} // namespace trevallo::workbook
