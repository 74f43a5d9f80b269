// The result window's chart tabs as a user sees them: after a run on the samples the chart is
// drawn in the template's look inside its plot area, and a chart sheet the renderer cannot draw
// says so under it.
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <cstdlib>

#include "ui/embedded_spreadsheet_engine.h"
#include "ui/qt/chart_view.h"
#include "window_fixture.h"

namespace trevallo::ui::testing {
namespace {

// The sample template's look, as samples/make_samples.py writes it: the series line and the
// plot area's fill.
const QColor kSeriesLine(0xC0, 0x00, 0x00);
const QColor kPlotFill(0xF7, 0xF9, 0xFC);
const QColor kChartBorder(0x1F, 0x4E, 0x79);

bool NearColour(const QColor &a, const QColor &b, int tolerance) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

// Whether a chart's warning names only fonts replaced ("字体“宋体”（以“…”代替）"): the machine
// lacks the template's fonts, and the drawing says so without leaving anything out.
bool OnlyFontsReplaced(const QString &warning) {
  QString rest = warning;
  rest.remove(QRegularExpression(QString::fromUtf8("字体“[^”]+”（以[^）]*代替）")));
  rest.remove(QString::fromUtf8("、"));
  return QRegularExpression(QString::fromUtf8("^注意：图表“[^”]*”所用字体本机没有：$"))
      .match(rest)
      .hasMatch();
}

// Where pixels of a colour lie in a picture, and how many there are.
struct Found {
  QRect box;
  int count = 0;
  QList<int> columns; // the distinct x of the pixels, in order
};

Found FindColour(const QImage &image, const QColor &colour, int tolerance, const QRect &within) {
  Found found;
  for (int x = within.left(); x <= within.right(); ++x) {
    bool in_column = false;
    for (int y = within.top(); y <= within.bottom(); ++y) {
      if (!NearColour(image.pixelColor(x, y), colour, tolerance)) continue;
      found.box = found.box.united(QRect(x, y, 1, 1));
      ++found.count;
      in_column = true;
    }
    if (in_column) found.columns << x;
  }
  return found;
}

class ResultChartTest : public WindowTest {
protected:
  void TearDown() override {
    if (window_) {
      for (auto *result : window_->ResultWindows())
        delete result; // unsaved: closing would ask
    }
    WindowTest::TearDown();
  }
};

TEST_F(ResultChartTest, ChartTabDrawsTheSeriesInTheTemplateLookInsideThePlotArea) {
  Build(PlainServices());
  dialog_.answers = {SamplePath("template.xltx"), SamplePath("data.xlsx")};
  ClickButton(kChooseTemplateButton);
  ClickButton(kOpenDataWorkbookButton);
  ClickButton(kStartPlottingButton);
  ASSERT_TRUE(WaitForRun());
  ASSERT_TRUE(messages_.shown.empty()) << messages_.shown[0].text;
  ASSERT_EQ(window_->ResultWindows().size(), 1);
  qt::ResultWindow *result = window_->ResultWindows()[0];
  ASSERT_TRUE(QTest::qWaitForWindowExposed(result));

  // Every chart tab, the active one and those filled when first chosen.
  for (const int tab : {6, 0, 2, 4}) {
    SCOPED_TRACE(Utf8(result->tabs()->tabText(tab)));
    result->tabs()->setCurrentIndex(tab);
    QCoreApplication::processEvents(); // the new tab's layout
    QWidget *page = result->tabs()->currentWidget();
    auto *chart = page->findChild<qt::ChartView *>("chart");
    ASSERT_NE(chart, nullptr);
    auto *warning = page->findChild<QLabel *>("chartWarning");
    ASSERT_NE(warning, nullptr);
    // Drawn whole: nothing left out, at most the template's fonts this machine lacks named with
    // what took their place.
    EXPECT_TRUE(warning->isHidden() || OnlyFontsReplaced(warning->text()))
        << "the sample chart is drawn whole: " << Utf8(warning->text());
    ASSERT_GT(chart->width(), 600) << "the chart fills its tab";
    ASSERT_GT(chart->height(), 350);

    const QImage image = chart->grab().toImage();
    const QRect all = image.rect();
    // The plot area is where its fill shows; the line is drawn over it, not beside it.
    const Found plot = FindColour(image, kPlotFill, 0, all);
    ASSERT_GT(plot.box.width(), image.width() / 2);
    ASSERT_GT(plot.box.height(), image.height() / 2);
    // The whole chart is in view: its area's border at every edge of the tab.
    const int w = image.width(), h = image.height();
    for (const QRect edge : {QRect(0, h / 2, 4, 1), QRect(w - 4, h / 2, 4, 1),
                             QRect(w / 2, 0, 1, 4), QRect(w / 2, h - 4, 1, 4)}) {
      EXPECT_GT(FindColour(image, kChartBorder, 40, edge).count, 0)
          << "no chart border at " << edge.x() << "," << edge.y();
    }
    const Found line = FindColour(image, kSeriesLine, 40, all);
    ASSERT_GT(line.count, 500) << "the series is drawn in the template's colour";
    // Markers at the plot's edges stick out by half their size (5 points) and their border.
    const QRect plot_with_markers = plot.box.adjusted(-6, -6, 6, 6);
    EXPECT_TRUE(plot_with_markers.contains(line.box))
        << "series at (" << line.box.x() << "," << line.box.y() << " " << line.box.width() << "x"
        << line.box.height() << "), plot area at (" << plot.box.x() << "," << plot.box.y() << " "
        << plot.box.width() << "x" << plot.box.height() << ")";
    // The date axis starts at the first reading.
    EXPECT_LE(line.box.left() - plot.box.left(), 8);
    if (tab == 6) {
      // This point's readings run without a gap to the axis' end and swing over most of the
      // value axis.
      // The line reaches the axis' end but for its last month (1/108 of the axis), and covers its
      // span but for the columns where markers' white insides hide it.
      EXPECT_LE(plot.box.right() - line.box.right(), 0.015 * plot.box.width());
      EXPECT_GT(line.columns.size(), 0.95 * line.box.width());
      EXPECT_GT(line.box.height(), 0.6 * plot.box.height());
    }
  }

  // The chart follows the window's size: drawn again, larger, inside the new plot area.
  result->tabs()->setCurrentIndex(6);
  auto *chart = result->tabs()->currentWidget()->findChild<qt::ChartView *>("chart");
  const int before = FindColour(chart->grab().toImage(), kPlotFill, 0, chart->rect()).box.width();
  result->resize(result->width() + 300, result->height() + 100);
  QCoreApplication::processEvents();
  const QImage larger = chart->grab().toImage();
  const Found plot = FindColour(larger, kPlotFill, 0, larger.rect());
  EXPECT_GT(plot.box.width(), before + 250);
  const Found line = FindColour(larger, kSeriesLine, 40, larger.rect());
  EXPECT_TRUE(plot.box.adjusted(-6, -6, 6, 6).contains(line.box));
  EXPECT_GT(line.columns.size(), 0.95 * plot.box.width());
}

// The result window of the workbook at `path`, shown, at its last chart sheet.
std::unique_ptr<qt::ResultWindow> ShowResult(const std::string &path, ResultPrompts &prompts,
                                             Messages &messages, Shell &shell) {
  auto engine = MakeEmbeddedSpreadsheetEngine();
  auto application = engine->Factory()();
  auto workbook = application->OpenWorkbook(path);
  auto result =
      std::make_unique<qt::ResultWindow>(engine->Result(*workbook), prompts, messages, shell);
  result->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(result.get()));
  return result;
}

// A legacy workbook's chart sheet is read into a chart like any other and drawn; one whose chart
// cannot be read keeps its place, the window draws what it can (the chart area) and names what it
// left out under it.
TEST_F(ResultChartTest, LegacyChartSheetIsDrawnAndAnUnreadableOneShowsTheWarning) {
  const std::string legacy = std::string(TREVALLO_SOURCE_DIR) + "/tests/fixtures/xls/cells.xls";
  {
    auto result = ShowResult(legacy, prompts_, messages_, shell_);
    QWidget *page = result->tabs()->currentWidget();
    ASSERT_EQ(result->tabs()->tabText(result->tabs()->currentIndex()), "图表1");
    ASSERT_NE(page->findChild<qt::ChartView *>("chart"), nullptr);
    auto *warning = page->findChild<QLabel *>("chartWarning");
    ASSERT_NE(warning, nullptr);
    EXPECT_FALSE(warning->text().contains("无法读取")) << Utf8(warning->text());
    result.reset(); // unsaved: closing would ask
  }

  // The same file with its chart's CHART record (type 0x1002, 16 bytes) made an unknown one.
  QFile original(QString::fromStdString(legacy));
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  QByteArray bytes = original.readAll();
  const qsizetype at = bytes.indexOf(QByteArray("\x02\x10\x10\x00", 4));
  ASSERT_GE(at, 0);
  bytes[at + 1] = '\x1F';
  const QString damaged = folder_.filePath("damaged.xls");
  QFile copy(damaged);
  ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
  ASSERT_EQ(copy.write(bytes), bytes.size());
  copy.close();

  auto result = ShowResult(Utf8(damaged), prompts_, messages_, shell_);
  int chart_tab = -1;
  for (int i = 0; i < result->tabs()->count(); ++i) {
    if (result->tabs()->tabText(i) == "图表1") chart_tab = i;
  }
  ASSERT_GE(chart_tab, 0);
  EXPECT_EQ(result->tabs()->currentIndex(), chart_tab) << "the last chart is active";
  QWidget *page = result->tabs()->currentWidget();
  auto *chart = page->findChild<qt::ChartView *>("chart");
  ASSERT_NE(chart, nullptr);
  EXPECT_FALSE(chart->grab().isNull());
  auto *warning = page->findChild<QLabel *>("chartWarning");
  ASSERT_NE(warning, nullptr);
  EXPECT_FALSE(warning->isHidden());
  EXPECT_TRUE(warning->text().startsWith("警告：图表“图表1”中未绘制：")) << Utf8(warning->text());
  EXPECT_TRUE(warning->text().contains("无法读取")) << Utf8(warning->text());
  // Under the chart, not over it, and only as tall as its text.
  EXPECT_GE(warning->geometry().top(), chart->geometry().bottom());
  EXPECT_LE(warning->height(), 3 * warning->fontMetrics().height());
  EXPECT_GT(chart->height(), page->height() - 4 * warning->fontMetrics().height());
  EXPECT_TRUE(messages_.shown.empty());
  if (const char *keep = std::getenv("TREVALLO_KEEP_PICTURE")) result->grab().save(keep);

  // Its worksheets are tables as ever.
  result->tabs()->setCurrentIndex(0);
  EXPECT_NE(result->tabs()->currentWidget()->findChild<QWidget *>("cells"), nullptr);
  result.reset(); // unsaved: closing would ask
}

} // namespace
} // namespace trevallo::ui::testing
