// Every control where the table puts it: twips / 15 in device-independent pixels, relative to
// its parent, whatever the screen's scale. Run at 96 DPI and (QT_SCALE_FACTOR=1.5) at 144 DPI;
// TREVALLO_TEST_DPI says which, so the second run cannot quietly measure at 96.
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <cstdlib>

#include "window_fixture.h"

namespace trevallo::ui::testing {
namespace {

struct Expected {
  const char *name;
  const char *parent;           // "" for the window
  int left, top, width, height; // twips, as the table gives them
};

// clang-format off
constexpr Expected kTable[] = {
  {"Frame1", "", 120, 120, 7815, 4575},
  {"Frame2", "Frame1", 120, 360, 7575, 1335},
  {"Text1", "Frame1", 480, 600, 7095, 375},
  {"Label1", "Frame2", 120, 720, 735, 495},
  {"Text2", "Frame1", 1440, 1080, 495, 390},
  {"Label2", "Frame2", 1680, 840, 5775, 375},
  {"Frame3", "Frame1", 120, 1800, 7575, 1455},
  {"Label3", "Frame3", 240, 360, 855, 255},
  {"Combo1", "Frame3", 1200, 240, 2175, 300},
  {"Label6", "Frame3", 3960, 240, 975, 255},
  {"Text6", "Frame3", 4920, 240, 735, 270},
  {"Combo2", "Frame3", 5880, 240, 975, 300},
  {"Label4", "Frame3", 240, 960, 975, 255},
  {"Text4", "Frame3", 1320, 840, 1935, 375},
  {"Label5", "Frame3", 3480, 960, 975, 255},
  {"Text5", "Frame3", 4560, 840, 1815, 375},
  {"Frame4", "Frame1", 120, 3360, 7575, 975},
  {"Label7", "Frame4", 120, 360, 1335, 375},
  {"Combo3", "Frame4", 1080, 240, 2295, 300},
  {"Command5", "", 1800, 4920, 1215, 375},
  {"Command2", "", 3480, 4920, 1215, 375},
  {"Command1", "", 5040, 4920, 1335, 375},
  {"List1", "", 120, 5520, 7815, 1500},
  {"Label10", "", 960, 7200, 6135, 255},
  {"Frame5", "", 8040, 0, 3495, 7455},
  {"WebBrowser1", "", 8160, 240, 3135, 4575},
  {"Label8", "Frame5", 120, 5040, 3135, 1335},
  {"Label9", "Frame5", 120, 6480, 3135, 735},
  {"Image1", "", 0, -600, 11040, 8490},
};
// clang-format on

double ExpectedScale() {
  const char *dpi = std::getenv("TREVALLO_TEST_DPI");
  return dpi ? std::atof(dpi) / 96.0 : 1.0;
}

class GeometryTest : public WindowTest {
protected:
  void SetUp() override {
    WindowTest::SetUp();
    Build(PlainServices());
  }
};

TEST_F(GeometryTest, ScreenScaleIsTheOneAskedFor) {
  EXPECT_DOUBLE_EQ(window_->devicePixelRatioF(), ExpectedScale());
}

TEST_F(GeometryTest, EveryControlAtItsTableRectangle) {
  const double scale = ExpectedScale();
  for (const auto &row : kTable) {
    QWidget *w = Control(row.name);
    ASSERT_NE(w, nullptr) << row.name;
    QWidget *parent = *row.parent ? Control(row.parent) : window_->client();
    EXPECT_EQ(w->parentWidget(), parent) << row.name;
    EXPECT_EQ(w->geometry(), QRect(row.left / 15, row.top / 15, row.width / 15, row.height / 15))
        << row.name;
    // On the screen: the same rectangle in device pixels, scaled as a whole.
    const QPoint origin = w->mapTo(window_->client(), QPoint(0, 0));
    const QPoint parent_origin = parent->mapTo(window_->client(), QPoint(0, 0));
    EXPECT_EQ(origin - parent_origin, QPoint(row.left / 15, row.top / 15)) << row.name;
    EXPECT_EQ(w->grab().size(),
              QSize(qRound(row.width / 15 * scale), qRound(row.height / 15 * scale)))
        << row.name << ": the rectangle in device pixels";
    EXPECT_TRUE(w->isVisible()) << row.name;
  }
}

TEST_F(GeometryTest, ClientAreaAndPictures) {
  const double scale = ExpectedScale();
  EXPECT_EQ(window_->client()->size(), QSize(776, 506)); // 11640 × 7590 twips
  EXPECT_EQ(window_->client()->grab().size(), QSize(qRound(776 * scale), qRound(506 * scale)));
  EXPECT_EQ(window_->client()->mapTo(window_.get(), QPoint(0, 0)).y(), window_->menuBar()->height())
      << "the client area starts below the menu bar";
  // Image1 shows the panel picture unscaled: 736 × 566 pixels, its top 40 rows above the client
  // area.
  const QPixmap panel = static_cast<QLabel *>(Control("Image1"))->pixmap();
  EXPECT_EQ(panel.size(), QSize(736, 566));
  EXPECT_EQ(Control("Image1")->size(), panel.size());
  EXPECT_EQ(window_->windowIcon().availableSizes().value(0), QSize(32, 32));
}

TEST_F(GeometryTest, FrameClipsItsChildren) {
  // Text1 ends at 480 + 7095 = 7575 twips inside Frame1 (7815 wide): inside. A child placed past
  // the frame's edge is cut off by it.
  QWidget *frame = Control("Frame4");
  QWidget *combo = Control(kYAxisTitleCombo);
  const QRect saved = combo->geometry();
  combo->move(frame->width() - 20, combo->y());
  EXPECT_EQ(combo->visibleRegion().boundingRect().width(), 20);
  combo->setGeometry(saved);
}

} // namespace
} // namespace trevallo::ui::testing
