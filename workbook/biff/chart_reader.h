// Reading a BIFF8 chart substream (from its BOF of type 0x0020 to its EOF: a chart sheet, or a
// chart embedded in a worksheet after its OBJ record) into the chart the engine carries over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "workbook/biff/chart_records.h"
#include "workbook/biff/legacy_chart.h"
#include "workbook/chart/chart_model.h"

namespace trevallo::workbook {

// The decoded records of the substream `records`. The first chart group of the primary axes gives
// the type; the first series its formats. Records the engine does not use, and records too short
// for their fields, are skipped by their length. What is not carried over (3-D, a secondary axis
// group, further chart groups, chart kinds without a DrawingML counterpart here) is named in
// `notes`. Throws FileFormatError naming `path` for a substream that is truncated, does not
// start with a chart BOF or holds no CHART record.
legacy::Chart DecodeBiffChart(std::string_view records, const biff::ChartGlobals &globals,
                              const std::string &path);

// The substream's chart in the engine's chart model, and what of it is not carried over.
struct BiffChart {
  chart::ChartModel model;
  std::vector<std::string> notes; // for the activity log
};
BiffChart ReadBiffChart(std::string_view records, const biff::ChartGlobals &globals,
                        const std::string &path);

} // namespace trevallo::workbook
