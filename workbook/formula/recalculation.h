// Computing the formula cells of a workbook whose saved results are not trusted (each worksheet's
// `stale_formulas`), so that a chart shows what the formulas give rather than 0 or nothing.
//
// Which saved results are not trusted is the readers' to say (they list those cells):
// - a package: every formula's when the workbook part has <calcPr fullCalcOnLoad="1"> (XlsxWriter
//   writes it by default, with 0 for every result); otherwise only a formula saved without a
//   result (openpyxl saves none). A workbook without the flag and with results is read as saved.
// - a legacy workbook: a formula whose FORMULA record has fAlwaysCalc or fCalcOnLoad set
//   (Spreadsheet::WriteExcel sets both and saves 0; Excel sets the first for volatile formulas
//   only, LibreOffice neither).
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
// - Bounded: past some 268 million cell reads by all formulas together (many formulas each over
//   whole columns), the formulas not yet computed give no value ("计算量过大").
#pragma once

#include "workbook/document/document.h"

namespace trevallo::workbook {

void ComputeStaleFormulas(Document &document);

} // namespace trevallo::workbook
