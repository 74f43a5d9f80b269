// The window's switch for the characteristic-values sheet ("特征值统计", added to the result after
// the charts): a menu of its own behind the form's menus, holding one item that is checked or not.
// Off at every start, as every setting of the window; both views show it under these names.
#pragma once

namespace trevallo::ui {

inline constexpr const char *kStatsMenuName = "statisticsMenu";
inline constexpr const char *kStatsMenuCaption = "统计";
inline constexpr const char *kStatsSheetItemName = "statsSheetItem";
inline constexpr const char *kStatsSheetItemCaption = "结果中加入特征值统计表";

} // namespace trevallo::ui
