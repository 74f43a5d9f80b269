// A title's text broken into lines that fit a width, without a toolkit: the text's own line
// breaks kept, lines broken at spaces between words and between any two Chinese characters, a
// word wider than the width broken between its letters. The caller measures (its fonts).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace trevallo::render {

using TextMeasure = std::function<double(std::string_view)>;

std::vector<std::string> WrapText(std::string_view text, double width, const TextMeasure &measure);

} // namespace trevallo::render
