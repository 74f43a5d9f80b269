// The warning for what a painter left out.
#include "not_drawn_warning.h"

namespace trevallo::render {

namespace {

// A font drawn in another's place ("字体“宋体”（以“…”代替）"): the chart is whole, only its type
// differs, which is told apart from what was left out.
bool IsFontReplacement(const std::string &item) {
  return item.rfind("字体“", 0) == 0 && item.find("代替）") != std::string::npos;
}

std::string Joined(const std::vector<std::string> &items) {
  std::string line;
  for (std::size_t i = 0; i < items.size(); ++i)
    line += (i ? "、" : "") + items[i];
  return line;
}

} // namespace

std::string NotDrawnWarning(const std::string &chart_sheet,
                            const std::vector<std::string> &not_drawn) {
  std::vector<std::string> left_out, fonts;
  for (const std::string &item : not_drawn)
    (IsFontReplacement(item) ? fonts : left_out).push_back(item);
  if (left_out.empty() && fonts.empty()) return {};
  if (left_out.empty()) return "注意：图表“" + chart_sheet + "”所用字体本机没有：" + Joined(fonts);
  std::string line = "警告：图表“" + chart_sheet + "”中未绘制：" + Joined(left_out);
  if (!fonts.empty()) line += "；" + Joined(fonts);
  return line;
}

} // namespace trevallo::render
