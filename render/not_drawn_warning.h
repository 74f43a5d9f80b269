// The one warning a chart gets for what the renderer left out, as the command line prints it and
// the result window shows it under the chart.
#pragma once

#include <string>
#include <vector>

namespace trevallo::render {

// "警告：图表“SHEET”中未绘制：A、B"; empty when nothing was left out.
std::string NotDrawnWarning(const std::string &chart_sheet,
                            const std::vector<std::string> &not_drawn);

} // namespace trevallo::render
