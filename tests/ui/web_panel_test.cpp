// The browser panel with the web page view, when the build has it: pointed at the publisher page
// by the Load step, and an unreachable page shown by the component itself, with nothing reported.
#include <QSignalSpy>
#include <QTest>

#include "ui/qt/browser_panel.h"
#include "window_fixture.h"

#ifdef TREVALLO_WEB_PANEL
#include <QWebEngineView>
#endif

namespace trevallo::ui::testing {
namespace {

class WebPanelTest : public WindowTest {};

TEST_F(WebPanelTest, UnreachablePageIsTheComponentsAffair) {
#ifndef TREVALLO_WEB_PANEL
  GTEST_SKIP() << "built without Qt WebEngine: the plain panel shows the address";
#else
  qt::WindowServices services;
  services.web_page = true;
  Build(services);
  auto *view = qobject_cast<QWebEngineView *>(Control(kBrowserPanelControl));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->url().toString().toStdString(),
            std::string(TREVALLO_PUBLISHER_SITE) + "/uploads/wy.htm");
  // The publisher host resolves nowhere here; the page view answers with its own error page.
  QSignalSpy finished(view, &QWebEngineView::loadFinished);
  ASSERT_TRUE(finished.wait(30000) || !finished.isEmpty());
  EXPECT_FALSE(finished.first().first().toBool());
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_TRUE(Log().isEmpty());
  // The window goes on as without the page.
  ClickButton(kOpenDataWorkbookButton);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text, "请先打开模版！");
#endif
}

} // namespace
} // namespace trevallo::ui::testing
