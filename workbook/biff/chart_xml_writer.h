// Writing a chart carried over from an Excel 97–2003 file as a DrawingML chart part
// (c:chartSpace), in the elements' schema order, so that copies of it are edited and saved like
// the chart of any .xlsx template.
#pragma once

#include <string>

#include "workbook/biff/legacy_chart.h"

namespace trevallo::workbook {

// The chart part's XML. The chart's one series holds the formats of the template's first series
// and no data: the run binds every copy to its own worksheet.
std::string LegacyChartXml(const legacy::Chart &chart);

} // namespace trevallo::workbook
