// A chart sheet made around a chart that was not a chart sheet's: a chart embedded in a
// worksheet, or the chart of a legacy file, so that it is copied and saved like any chart sheet.
#pragma once

#include <string>
#include <vector>

#include "workbook/document/document.h"

namespace trevallo::workbook {

// A chart sheet whose drawing shows `chart` over the whole sheet. `chart_parts` are the chart
// part (first, its data written from `chart`) and the parts it links to, their links indexing
// `chart_parts`.
ChartSheet ChartSheetShowing(std::vector<PackagePart> chart_parts, ChartPart chart);

} // namespace trevallo::workbook
