// One worksheet substream of a legacy workbook: its cells and its look, read from its BOF to its
// matching EOF. Embedded charts are substreams of their own inside it; the first is kept as
// records for the chart reader, the rest is not cells.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "workbook/biff/xls_globals.h"
#include "workbook/biff/xls_reader.h"
#include "workbook/biff/xls_sheet_kinds.h"
#include "workbook/biff/xls_stream.h"

namespace trevallo::workbook {

// What the cells of all worksheets may take together: a small file could otherwise ask for a
// great deal of memory.
class XlsCellBudget {
public:
  // Cell texts are copied out of the shared-string table once per cell, so many cells could point
  // at one long string; no real workbook of measurements comes near this.
  static constexpr std::size_t kMaxTextBytes = std::size_t{256} << 20;
  // Empty cells kept for their fill or border, over the workbook.
  static constexpr std::size_t kMaxBlankCells = std::size_t{1} << 20;

  // Counts a cell's or comment's text; fails past the limit.
  void CountText(std::size_t bytes, const XlsStream &stream, const BiffRecord &record);
  // Counts an empty cell kept; false past the limit (told once in `not_read`).
  bool TakeBlank(std::vector<std::string> &not_read);
  // Whether an empty cell of XF `xf` shows: a fill or a border.
  bool BlankShows(const BiffCellLooks &looks, std::uint16_t xf);

private:
  std::size_t text_bytes_ = 0;
  std::size_t blank_cells_ = 0;
  std::vector<bool> blank_shows_; // by XF, worked out at the first empty cell
};

// What every reader of a worksheet's records shares.
struct XlsSheetContext {
  const XlsStream &stream;
  const XlsGlobals &globals;
  XlsCellBudget &budget;
  std::vector<std::string> &not_read; // what is told when the workbook is written again
  XlsSheetKinds &kinds;               // told in `not_read` once all worksheets are read
};

// Reads the worksheet whose BOF is at `position` into `sheet`; returns where its substream ends.
std::size_t ReadXlsWorksheet(const XlsSheetContext &context, std::size_t position,
                             LegacySheet &sheet);

} // namespace trevallo::workbook
