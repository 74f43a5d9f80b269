// The fonts a text is set in, without a toolkit: the family the chart names when the machine has
// it, else a metric-close family of the same kind (a serif for a serif such as 宋体 or Times New
// Roman, a sans for a sans such as 黑体, 微软雅黑 or Arial, a monospace for a monospace), one for
// Latin letters and one for Chinese, then the fonts every set-up installs. What was put in the
// named family's place is told for the chart's warning.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace trevallo::render {

enum class FontKind { Sans, Serif, Monospace };

// The kind of a family by its name; a name not known is a sans (the spreadsheets' default kind).
FontKind KindOfFamily(std::string_view family);

struct FontChoice {
  std::vector<std::string> families; // in order of preference, per character
  std::string substitution; // "字体“宋体”（以“…”代替）"; empty when none
};

// `installed` says whether the machine has a family. An empty `family` is the chart's default
// text: the fallbacks, without a word.
FontChoice ChooseFonts(const std::string &family,
                       const std::function<bool(const std::string &)> &installed);

} // namespace trevallo::render
