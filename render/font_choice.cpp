#include "font_choice.h"

#include <algorithm>
#include <array>

namespace trevallo::render {

namespace {

struct KnownFamily {
  std::string_view name;
  FontKind kind;
  // Families of the same metrics, where free ones exist (Liberation, the URW clones of the
  // PostScript fonts, which Arial, Times New Roman and Courier New share theirs with, Carlito):
  // the text takes the same room, so the replacement goes without a word.
  std::string_view metric_twin;
  std::string_view second_twin = "";
};

constexpr std::array kKnown{
    KnownFamily{"宋体", FontKind::Serif, ""},
    KnownFamily{"SimSun", FontKind::Serif, ""},
    KnownFamily{"新宋体", FontKind::Serif, ""},
    KnownFamily{"NSimSun", FontKind::Serif, ""},
    KnownFamily{"仿宋", FontKind::Serif, ""},
    KnownFamily{"仿宋_GB2312", FontKind::Serif, ""},
    KnownFamily{"FangSong", FontKind::Serif, ""},
    KnownFamily{"楷体", FontKind::Serif, ""},
    KnownFamily{"楷体_GB2312", FontKind::Serif, ""},
    KnownFamily{"KaiTi", FontKind::Serif, ""},
    KnownFamily{"华文宋体", FontKind::Serif, ""},
    KnownFamily{"STSong", FontKind::Serif, ""},
    KnownFamily{"华文中宋", FontKind::Serif, ""},
    KnownFamily{"Times New Roman", FontKind::Serif, "Liberation Serif", "Nimbus Roman"},
    KnownFamily{"Cambria", FontKind::Serif, "Caladea"},
    KnownFamily{"Georgia", FontKind::Serif, ""},
    KnownFamily{"Garamond", FontKind::Serif, ""},
    KnownFamily{"Book Antiqua", FontKind::Serif, "P052"},
    KnownFamily{"Palatino Linotype", FontKind::Serif, "P052"},
    KnownFamily{"黑体", FontKind::Sans, ""},
    KnownFamily{"SimHei", FontKind::Sans, ""},
    KnownFamily{"微软雅黑", FontKind::Sans, ""},
    KnownFamily{"Microsoft YaHei", FontKind::Sans, ""},
    KnownFamily{"等线", FontKind::Sans, ""},
    KnownFamily{"DengXian", FontKind::Sans, ""},
    KnownFamily{"Arial", FontKind::Sans, "Liberation Sans", "Nimbus Sans"},
    KnownFamily{"Helvetica", FontKind::Sans, "Liberation Sans", "Nimbus Sans"},
    KnownFamily{"Calibri", FontKind::Sans, "Carlito"},
    KnownFamily{"Arial Narrow", FontKind::Sans, "Liberation Sans Narrow"},
    KnownFamily{"Courier New", FontKind::Monospace, "Liberation Mono", "Nimbus Mono PS"},
    KnownFamily{"Consolas", FontKind::Monospace, ""},
    KnownFamily{"SimSun-ExtB", FontKind::Serif, ""},
};

// Latin families of each kind, the closest first (the URW clones of the PostScript fonts share
// the metrics of Times, Helvetica and Courier).
std::vector<std::string> LatinOfKind(FontKind kind) {
  switch (kind) {
  case FontKind::Serif: return {"Liberation Serif", "Nimbus Roman", "DejaVu Serif"};
  case FontKind::Monospace: return {"Liberation Mono", "Nimbus Mono PS", "DejaVu Sans Mono"};
  case FontKind::Sans: break;
  }
  return {"Liberation Sans", "Nimbus Sans", "DejaVu Sans"};
}

// Chinese families of each kind: a Song (Ming) face for a serif, a Hei face for a sans; a serif
// without a Song face on the machine takes a Hei one rather than none.
std::vector<std::string> ChineseOfKind(FontKind kind) {
  std::vector<std::string> sans{"Noto Sans CJK SC", "Source Han Sans SC", "WenQuanYi Micro Hei"};
  if (kind != FontKind::Serif) return sans;
  std::vector<std::string> serif{"Noto Serif CJK SC", "Source Han Serif SC", "AR PL UMing CN",
                                 "AR PL SungtiL GB"};
  serif.insert(serif.end(), sans.begin(), sans.end());
  return serif;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char &c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}
bool SameName(std::string_view a, std::string_view b) { return Lower(a) == Lower(b); }

bool Contains(std::string_view haystack, std::string_view needle) {
  return haystack.find(needle) != std::string_view::npos;
}

} // namespace

FontKind KindOfFamily(std::string_view family) {
  for (const KnownFamily &known : kKnown)
    if (SameName(known.name, family)) return known.kind;
  const std::string lower = Lower(family);
  if (Contains(lower, "mono") || Contains(lower, "courier")) return FontKind::Monospace;
  if (Contains(lower, "sans") || Contains(family, "黑")) return FontKind::Sans;
  if (Contains(lower, "serif") || Contains(lower, "song") || Contains(lower, "ming") ||
      Contains(lower, "times") || Contains(family, "宋") || Contains(family, "明") ||
      Contains(family, "楷") || Contains(family, "仿"))
    return FontKind::Serif;
  return FontKind::Sans;
}

FontChoice ChooseFonts(const std::string &family,
                       const std::function<bool(const std::string &)> &installed) {
  FontChoice choice;
  const FontKind kind = family.empty() ? FontKind::Sans : KindOfFamily(family);
  const bool missing = !family.empty() && !installed(family);
  if (!family.empty()) choice.families.push_back(family);
  std::vector<std::string> latin = LatinOfKind(kind);
  const KnownFamily *known = nullptr;
  for (const KnownFamily &candidate : kKnown)
    if (SameName(candidate.name, family)) known = &candidate;
  if (known && !known->metric_twin.empty()) {
    for (std::string_view twin : {known->second_twin, known->metric_twin}) {
      if (!twin.empty()) latin.insert(latin.begin(), std::string(twin));
    }
  }
  std::vector<std::string> used;
  const auto take_first = [&](const std::vector<std::string> &candidates) {
    for (const std::string &candidate : candidates) {
      if (!installed(candidate)) continue;
      choice.families.push_back(candidate);
      used.push_back(candidate);
      return;
    }
  };
  take_first(latin);
  take_first(ChineseOfKind(kind));
  // The set-up's own fonts last, whatever the kind, so no character is left a box.
  for (const char *last : {"DejaVu Sans", "WenQuanYi Micro Hei"}) {
    if (std::find(choice.families.begin(), choice.families.end(), last) == choice.families.end())
      choice.families.push_back(last);
  }
  // A Latin family's metric twin takes its place unnoticed.
  const bool twin = known && !used.empty() &&
                    (used.front() == known->metric_twin || used.front() == known->second_twin);
  if (missing && !twin) {
    choice.substitution = "字体“" + family + "”（以";
    for (std::size_t i = 0; i < used.size(); ++i)
      choice.substitution += (i ? "、“" : "“") + used[i] + "”";
    if (used.empty()) choice.substitution += "“DejaVu Sans”、“WenQuanYi Micro Hei”";
    choice.substitution += "代替）";
  }
  return choice;
}

} // namespace trevallo::render
