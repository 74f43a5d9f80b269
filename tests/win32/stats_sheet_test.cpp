// The window's switch for the characteristic-values sheet: a menu of its own behind the form's
// menus, whose one item is unchecked at the start and checked and unchecked by choosing it; the
// commands' switch follows it (what a run then adds is the shared commands', tested with the Qt
// view).
#include <windows.h>

#include <gtest/gtest.h>

#include "ui/stats_sheet_switch.h"
#include "ui/win32/wide_text.h"
#include "window_fixture.h"

namespace trevallo::ui::win32::testing {
namespace {

std::string MenuText(HMENU menu, UINT position) {
  wchar_t text[128] = {};
  GetMenuStringW(menu, position, text, 128, MF_BYPOSITION);
  return Utf8(text);
}

TEST_F(WindowTest, StatsSheetMenuItemBehindTheFormsMenusSwitchesTheSheet) {
  Open();
  HMENU bar = GetMenu(window_->hwnd());
  ASSERT_NE(bar, nullptr);
  const int menus = GetMenuItemCount(bar);
  ASSERT_EQ(menus, static_cast<int>(MainForm().menus.size()) + 1);
  EXPECT_EQ(MenuText(bar, static_cast<UINT>(menus - 1)), kStatsMenuCaption);
  HMENU popup = GetSubMenu(bar, menus - 1);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(MenuText(popup, 0), kStatsSheetItemCaption);
  const UINT id = static_cast<UINT>(MenuItemId(kStatsSheetItemName));
  ASSERT_NE(id, 0u);
  EXPECT_EQ(GetMenuState(bar, id, MF_BYCOMMAND) & MF_CHECKED, 0u) << "off at every start";
  EXPECT_FALSE(window_->commands().stats_sheet());

  ChooseMenuItem(kStatsSheetItemName);
  EXPECT_TRUE(window_->commands().stats_sheet());
  EXPECT_EQ(GetMenuState(bar, id, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  ChooseMenuItem(kStatsSheetItemName);
  EXPECT_FALSE(window_->commands().stats_sheet());
  EXPECT_EQ(GetMenuState(bar, id, MF_BYCOMMAND) & MF_CHECKED, 0u);
}

} // namespace
} // namespace trevallo::ui::win32::testing
