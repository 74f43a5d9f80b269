// The window's switch for the characteristic-values sheet: a checkable item of a menu of its own
// behind the form's menus, off at the start; a run made with it on ends in a result whose last
// sheet is "特征值统计", one made with it off in the result it always was.
#include <QMenuBar>
#include <QTabWidget>

#include "ui/stats_sheet_switch.h"
#include "window_fixture.h"

namespace trevallo::ui::testing {
namespace {

class StatsSheetTest : public WindowTest {
protected:
  QStringList RunTabs() {
    ClickButton(kStartPlottingButton);
    EXPECT_TRUE(WaitForRun());
    EXPECT_TRUE(messages_.shown.empty()) << messages_.shown[0].text;
    QStringList tabs;
    const auto results = window_->ResultWindows();
    if (results.isEmpty()) return tabs;
    qt::ResultWindow *result = results.back();
    for (int i = 0; i < result->tabs()->count(); ++i)
      tabs << result->tabs()->tabText(i);
    return tabs;
  }
  void TearDown() override {
    for (auto *result : window_->ResultWindows())
      delete result; // unsaved: closing would ask
    WindowTest::TearDown();
  }
};

TEST_F(StatsSheetTest, AMenuItemBesideTheFormsMenusAddsTheSheetToTheResult) {
  Build(PlainServices());
  QAction *item = window_->MenuItem(kStatsSheetItemName);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), kStatsSheetItemCaption);
  EXPECT_TRUE(item->isCheckable());
  EXPECT_FALSE(item->isChecked()) << "off at every start";
  const QList<QAction *> menus = window_->menuBar()->actions();
  ASSERT_FALSE(menus.isEmpty());
  EXPECT_EQ(menus.back()->text(), kStatsMenuCaption) << "behind the form's menus";

  dialog_.answers = {SamplePath("template.xltx"), SamplePath("data.xlsx")};
  ClickButton(kChooseTemplateButton);
  ClickButton(kOpenDataWorkbookButton);
  TriggerMenu(kStatsSheetItemName);
  EXPECT_TRUE(window_->commands().stats_sheet());
  const QStringList with_sheet = RunTabs();
  ASSERT_FALSE(with_sheet.isEmpty());
  EXPECT_EQ(with_sheet.back(), "特征值统计");
  EXPECT_EQ(with_sheet.size(), 9) << "four charts, four worksheets, the stats sheet";

  TriggerMenu(kStatsSheetItemName);
  EXPECT_FALSE(window_->commands().stats_sheet());
  const QStringList without = RunTabs();
  EXPECT_EQ(without.size(), 8);
  EXPECT_FALSE(without.contains("特征值统计"));
}

} // namespace
} // namespace trevallo::ui::testing
