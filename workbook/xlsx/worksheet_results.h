// A worksheet part of the package being saved, its computed formula cells' saved results made the
// values the reading computed (workbook/formula/recalculation.h), so that a program reading the
// saved results (openpyxl, a viewer) shows what the chart shows. The formulas stay as they are;
// a cell that gave no value keeps its formula and no result. Everything else of the part is
// written as it was read. HasChangedResults: whether any result differs, so that a part whose
// saved results all held is copied byte for byte.
#pragma once

#include <string>

#include "workbook/document/document.h"

namespace trevallo::workbook {

bool HasChangedResults(const Worksheet &sheet);

// Throws FileFormatError naming `path` and `part_name` for a part that is not well-formed.
std::string WorksheetWithComputedResults(std::string xml, const Worksheet &sheet,
                                         const std::string &path, const std::string &part_name);

} // namespace trevallo::workbook
