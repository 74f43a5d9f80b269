// The cells of a worksheet part read on its bytes as they are decompressed, piece by piece: rows,
// cells with their reference, style and type, and their values, recognised directly, with no
// general XML scan. For the parts the job reads (numbers, dates and shared strings as Excel,
// LibreOffice and XlsxWriter write them) it gives what ReadWorksheetCells gives, in a bounded
// buffer. For anything else (formulas, inline strings, references or CDATA in the markup, an
// error of any kind, a token longer than its buffer) it gives up on the whole part and says so:
// the caller then reads the part whole with ReadWorksheetCells, which gives the same cells or
// refuses the part with its own message. It never accepts what that reader refuses.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "workbook/xlsx/worksheet_reader.h"

namespace trevallo::workbook {

// Gives up to `capacity` next bytes of the part into `out`, or 0 at its end. What it throws
// (a damaged entry) goes through the scan unchanged.
using PartReader = std::function<std::size_t(char *out, std::size_t capacity)>;

// The cells of the part `read` gives, read to its end; nothing when the part is left to
// ReadWorksheetCells. `size_hint` is the part's size as declared (room for the cells is made
// from it and the part's dimension, as ReadWorksheetCells does).
std::optional<WorksheetCells>
ScanWorksheetCells(const PartReader &read, const WorksheetSource &source, std::size_t size_hint);

} // namespace trevallo::workbook
