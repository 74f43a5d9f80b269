// The chart of a legacy chart substream in the engine's chart model: what the decoded records
// say, in the model's (DrawingML's) terms, so that it is written, copied and drawn like the
// chart of any .xlsx template.
#pragma once

#include "workbook/biff/legacy_chart.h"
#include "workbook/chart/chart_model.h"

namespace trevallo::workbook {

// Ids of the two axes a legacy chart's model gets (the chart group lists them).
inline constexpr std::uint32_t kLegacyCategoryAxisId = 60010001;
inline constexpr std::uint32_t kLegacyValueAxisId = 60010002;

// One chart group of the legacy chart's kind, holding one series with the first series'
// formats and no data; its two axes (none for a pie); titles, legend, chart and plot area.
chart::ChartModel ChartModelOf(const legacy::Chart &legacy);

} // namespace trevallo::workbook
