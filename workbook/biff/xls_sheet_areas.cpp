#include "workbook/biff/xls_sheet_areas.h"

#include "workbook/model/cell_value.h"

namespace trevallo::workbook {

CellArea ReadSheetArea(BiffRecordFields &fields) {
  CellArea area;
  area.first_row = fields.U16();
  area.last_row = fields.U16();
  area.first_column = fields.U16();
  area.last_column = fields.U16();
  if (area.first_row > area.last_row || area.first_column > area.last_column ||
      area.last_column >= kMaxColumns) {
    fields.Fail("的单元格区域无效");
  }
  return area;
}

std::vector<CellArea> ReadSheetAreas(BiffRecordFields &fields) {
  const std::size_t count = fields.U16();
  if (count > fields.Left() / 8) fields.Fail("的区域数超出其长度");
  std::vector<CellArea> areas;
  areas.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    areas.push_back(ReadSheetArea(fields));
  return areas;
}

} // namespace trevallo::workbook
