// The one warning a chart gets for what a painter left out, whichever painter drew it (Qt's
// PaintChart, the Windows one), as the command line prints it and the result window shows it
// under the chart.
#pragma once

#include <string>
#include <vector>

namespace trevallo::render {

// "警告：图表“SHEET”中未绘制：A、B", the fonts drawn in
// another's place after a "；"; a chart only drawn in other fonts gets a notice,
// "注意：图表“SHEET”所用字体本机没有：字体“宋体”（以“…”代替）"; empty when nothing was left out.
std::string NotDrawnWarning(const std::string &chart_sheet,
                            const std::vector<std::string> &not_drawn);

} // namespace trevallo::render
