// BIFF8 formulas (their parsed form: tokens in reverse Polish order) turned into A1 formula
// texts as OOXML stores them (no leading "="). The common tokens are turned: constants,
// operators, parentheses, cell and area references (also on other sheets of the workbook and
// relative ones of shared formulas), defined names and the functions of the built-in table.
// Any other token (arrays, tables, external references, functions not in the table) leaves the
// formula unturned, never a wrong text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trevallo::workbook {

// One entry of EXTERNSHEET: a sheet range of a SUPBOOK; only those of this workbook are turned.
struct SheetRangeRef {
  bool this_workbook = false;
  std::int32_t first = 0, last = 0; // BOUNDSHEET positions; negative for a deleted sheet
};

struct FormulaNames {
  std::vector<std::string> sheets;    // BOUNDSHEET order
  std::vector<SheetRangeRef> externs; // EXTERNSHEET order
  std::vector<std::string> names;     // NAME order (tokens count from 1)
};

// The base cell of the formula; relative references of shared formulas count from it.
struct FormulaBase {
  std::uint32_t row = 0;
  std::uint16_t column = 0;
  // Of a conditional format's or a validation rule's formula: the relative parts of every cell
  // and area reference are offsets from the base, as those of a shared formula.
  bool references_from_base = false;
};

struct TurnedFormula {
  std::optional<std::string> text; // empty when a token could not be turned
  std::string untaken;             // then: the token not turned, for the log
};

TurnedFormula FormulaText(std::string_view tokens, const FormulaNames &names, FormulaBase base);

} // namespace trevallo::workbook
