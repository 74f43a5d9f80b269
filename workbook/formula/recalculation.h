// Computing the formula cells of a workbook whose saved results are not trusted (each worksheet's
// `stale_formulas`), so that a chart shows what the formulas give rather than 0 or nothing.
//
// Contract:
// - Each such cell gets its computed value in `cells` (added where the file saved none); one that
//   gives no value (FormulaError: an unknown function, a cycle, a reference to a cell that gives
//   none, a limit passed) holds no value, never its stale one, and is told in the worksheet's
//   `formula_problems` with the cause.
// - A formula reaching another stale formula cell computes that one first (on demand, each once);
//   a cycle is a problem of every cell on it, never a hang. Cells with trusted results are read
//   as they are.
// - The texts of a worksheet are read once each: a shared formula's many cells share one tree.
#pragma once

#include "workbook/document/document.h"

namespace trevallo::workbook {

void ComputeStaleFormulas(Document &document);

} // namespace trevallo::workbook
