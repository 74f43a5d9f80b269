// The fonts on Windows: the chart's own, else the system's Chinese fonts of its kind, which every
// Chinese Windows has (and the Wine prefix of the tests maps to the fonts it installs).
#include <array>

#include "gdiplus_painting.h"
#include "render/font_choice.h"

namespace trevallo::render::gdiplus {

namespace {

std::vector<std::wstring> SystemFamilies(FontKind kind) {
  switch (kind) {
  case FontKind::Serif: return {L"宋体", L"SimSun", L"新宋体", L"NSimSun", L"Times New Roman"};
  case FontKind::Monospace: return {L"新宋体", L"NSimSun", L"Consolas", L"Courier New"};
  case FontKind::Sans: break;
  }
  return {L"微软雅黑", L"Microsoft YaHei", L"黑体", L"SimHei", L"宋体", L"SimSun", L"Arial"};
}

} // namespace

std::wstring WindowsFamily(const std::string &family,
                           const std::function<bool(const std::wstring &)> &installed) {
  if (!family.empty() && installed(Wide(family))) return Wide(family);
  for (const std::wstring &candidate : SystemFamilies(KindOfFamily(family)))
    if (installed(candidate)) return candidate;
  return {};
}

} // namespace trevallo::render::gdiplus
