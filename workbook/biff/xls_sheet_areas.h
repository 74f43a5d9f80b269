// The cell ranges of a legacy worksheet's validation and conditional format records: a count,
// then that many 8-byte ranges (first row, last row, first column, last column).
#pragma once

#include <vector>

#include "workbook/biff/record_fields.h"
#include "workbook/model/cell_reference.h"

namespace trevallo::workbook {

// Fails on a count beyond the record or a range that is no range.
std::vector<CellArea> ReadSheetAreas(BiffRecordFields &fields);
// One 8-byte range.
CellArea ReadSheetArea(BiffRecordFields &fields);

} // namespace trevallo::workbook
