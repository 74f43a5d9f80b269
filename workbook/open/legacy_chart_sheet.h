// The chart sheet that a chart substream of an Excel 97–2003 file becomes: its chart read into
// the engine's chart model (biff/chart_reader), written as a chart part by the engine's DrawingML
// writer and held in the parts of a chart sheet, so that copies are edited and saved like those
// of any .xlsx template.
#pragma once

#include <string>

#include "workbook/biff/chart_records.h"
#include "workbook/document/document.h"

namespace trevallo::workbook {

// A ChartSheet; never throws for a damaged chart: the sheet is then an OpaqueChartSheet whose
// `problem` says why (naming `path`), for the copy that is refused.
SheetContent LegacyChartSheet(const std::string &records, const biff::ChartGlobals &globals,
                              const std::string &path);

} // namespace trevallo::workbook
