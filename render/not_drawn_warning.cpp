// The warning for what PaintChart left out (declared with it).
#include "chart_painter.h"

namespace trevallo::render {

std::string NotDrawnWarning(const std::string &chart_sheet,
                            const std::vector<std::string> &not_drawn) {
  if (not_drawn.empty()) return {};
  std::string line = "警告：图表“" + chart_sheet + "”中未绘制：";
  for (std::size_t i = 0; i < not_drawn.size(); ++i)
    line += (i ? "、" : "") + not_drawn[i];
  return line;
}

} // namespace trevallo::render
