// What a picture must show, feature by feature, on small charts drawn at 96 dpi: columns,
// stacks and areas in their colours where their values put them, smoothed lines off the chord,
// markers counted, a reversed axis' largest label at the bottom, a logarithmic axis' ticks at the
// powers of ten, a long title on two lines inside the chart, minor gridlines, crisp thin lines,
// the plot area's own border, the legend in its corner, values over their points, a secondary
// axis, turned and skipped labels and the font put in a missing one's place. Positions come from
// the drawing's own layout (chart_painting.h) where a text's place is asked, from the stated
// scales otherwise.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "render/chart_painter.h"
#include "render/chart_painting.h"

namespace trevallo::render {
namespace {

constexpr Rgb kFirst{0xC0, 0x00, 0x00};
constexpr Rgb kSecond{0x00, 0x00, 0xC0};
constexpr Rgb kText{0x00, 0xA0, 0x00};
constexpr Rgb kGrid{0xFF, 0x80, 0x00};

struct Picture {
  QImage image;
  painting::Layout layout; // in points; at 96 dpi a point is 4/3 pixels
  std::vector<std::string> not_drawn;
  double k = 96.0 / 72;
  QColor At(double x_pt, double y_pt) const {
    return image.pixelColor(static_cast<int>(std::floor(x_pt * k)),
                            static_cast<int>(std::floor(y_pt * k)));
  }
  // The plot's scales in points.
  double X(double x) const { return painting::MapX(layout, x); }
  double Y(double y) const { return painting::MapY(layout, layout.y, y); }
};

Picture Draw(const ChartDrawing &chart, const std::string &name, int width = 480,
             int height = 320) {
  Picture picture{QImage(width, height, QImage::Format_ARGB32), {}, {}};
  picture.image.setDotsPerMeterX(3780); // 96 dpi
  picture.image.setDotsPerMeterY(3780);
  picture.image.fill(Qt::white);
  QPainter painter(&picture.image);
  picture.not_drawn = PaintChart(painter, QRectF(0, 0, width, height), chart);
  picture.layout = painting::LayoutFor(painter, QRectF(0, 0, width, height), chart);
  if (const char *keep = std::getenv("TREVALLO_KEEP_PICTURES"))
    picture.image.save(QString::fromUtf8(keep) + "/" + QString::fromStdString(name) + ".png");
  return picture;
}

bool Near(const QColor &color, const Rgb &rgb, int tolerance = 40) {
  return std::abs(color.red() - rgb.red) <= tolerance &&
         std::abs(color.green() - rgb.green) <= tolerance &&
         std::abs(color.blue() - rgb.blue) <= tolerance;
}

// Pixels of a colour inside a rectangle of points.
int Count(const Picture &picture, const QRectF &area, const Rgb &rgb, int tolerance = 40) {
  int count = 0;
  const QRect pixels(
      static_cast<int>(area.left() * picture.k), static_cast<int>(area.top() * picture.k),
      static_cast<int>(area.width() * picture.k), static_cast<int>(area.height() * picture.k));
  const QRect inside = pixels.intersected(picture.image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      if (Near(picture.image.pixelColor(x, y), rgb, tolerance)) ++count;
  return count;
}

QRectF Everything(const Picture &picture) {
  return QRectF(0, 0, picture.image.width() / picture.k, picture.image.height() / picture.k);
}

// Four categories, two series: {3, 5, 2, 4} and {1, 2, 3, 2}, on a value axis of 0 … 10.
ChartDrawing Categories(PlotKind kind, Stacking stacking) {
  ChartDrawing chart;
  chart.x_axis.kind = AxisKind::Category;
  chart.x_axis.category_labels = {"一月", "二月", "三月", "四月"};
  chart.y_axis.minimum = 0;
  chart.y_axis.maximum = stacking == Stacking::PercentStacked ? 1 : 10;
  chart.y_axis.major_unit = stacking == Stacking::PercentStacked ? 0.2 : 1;
  chart.chart_border.visible = false;
  const std::vector<std::vector<double>> values{{3, 5, 2, 4}, {1, 2, 3, 2}};
  for (std::size_t s = 0; s < 2; ++s) {
    SeriesDrawing series;
    series.name = s ? "乙" : "甲";
    series.kind = kind;
    series.stacking = stacking;
    series.fill = FillStyle{true, s ? kSecond : kFirst};
    series.line = LineStyle{kind == PlotKind::Line, s ? kSecond : kFirst, 2, Dash::Solid};
    for (std::size_t i = 0; i < 4; ++i)
      series.points.push_back({static_cast<double>(i + 1), values[s][i]});
    chart.series.push_back(series);
  }
  return chart;
}

struct Probe {
  double x, y;               // in the chart's units
  std::optional<Rgb> colour; // nullopt: white (nothing drawn)
};

struct KindCase {
  const char *name;
  PlotKind kind;
  Stacking stacking;
  std::vector<Probe> probes;
};

class SeriesKindDrawn : public testing::TestWithParam<KindCase> {};

TEST_P(SeriesKindDrawn, InItsColoursWhereItsValuesPutIt) {
  const KindCase &c = GetParam();
  const Picture picture = Draw(Categories(c.kind, c.stacking), c.name);
  for (const Probe &probe : c.probes) {
    const QColor colour = picture.At(picture.X(probe.x), picture.Y(probe.y));
    if (probe.colour)
      EXPECT_TRUE(Near(colour, *probe.colour)) << probe.x << ", " << probe.y;
    else
      EXPECT_TRUE(Near(colour, Rgb{255, 255, 255}, 8)) << probe.x << ", " << probe.y;
  }
}

// Two clustered columns in a category with the default gap of 150 %: each 1 / 3.5 wide, the
// first from 1.5 + 0.214 to 1.5 + 0.5, the second from there to 2.286 (category 2).
INSTANTIATE_TEST_SUITE_P(
    Cases, SeriesKindDrawn,
    testing::Values(KindCase{"ClusteredColumns",
                             PlotKind::Column,
                             Stacking::Clustered,
                             {{1.86, 2.5, kFirst},
                              {2.14, 1.0, kSecond},
                              {2.14, 3.0, std::nullopt},   // over the second's top (2)
                              {1.6, 1.0, std::nullopt},    // in the gap before the cluster
                              {2.0 - 0.15, 4.8, kFirst}}}, // up to the first's 5
                    KindCase{"StackedColumns",
                             PlotKind::Column,
                             Stacking::Stacked,
                             // The second on the first: 0 … 5, then 5 … 7.
                             {{2.0, 2.5, kFirst}, {2.0, 6.0, kSecond}, {2.0, 7.5, std::nullopt}}},
                    KindCase{"PercentStackedColumns",
                             PlotKind::Column,
                             Stacking::PercentStacked,
                             // Category 2: 5 of 7 and 2 of 7, up to the whole.
                             {{2.0, 0.35, kFirst}, {2.0, 0.86, kSecond}, {2.0, 0.98, kSecond}}},
                    KindCase{"StandardAreas",
                             PlotKind::Area,
                             Stacking::Standard,
                             // The second (drawn later) over the first, both from zero.
                             {{2.0, 1.0, kSecond}, {2.0, 3.5, kFirst}, {2.0, 6.0, std::nullopt}}},
                    KindCase{"StackedAreas",
                             PlotKind::Area,
                             Stacking::Stacked,
                             {{2.0, 2.5, kFirst}, {2.0, 6.0, kSecond}, {2.0, 7.5, std::nullopt}}}),
    [](const auto &info) { return std::string(info.param.name); });

// Bars lying down: the values along the bottom, the categories up the side with the first at
// the bottom, each cluster's bars as the columns' spans (worked above) from the bottom up.
TEST(BarsLyingDown, LieAlongTheValuesFromTheCategoriesUpTheSide) {
  ChartDrawing chart = Categories(PlotKind::Column, Stacking::Clustered);
  chart.horizontal_bars = true;
  chart.legend = true;
  const Picture picture = Draw(chart, "BarsLyingDown");
  // Picture::X maps the value axis (along the bottom), Picture::Y the categories.
  const auto at = [&](double value, double category) {
    return picture.At(picture.X(value), picture.Y(category));
  };
  EXPECT_TRUE(Near(at(2.5, 1.86), kFirst));
  EXPECT_TRUE(Near(at(4.8, 1.86), kFirst));
  EXPECT_TRUE(Near(at(1.0, 2.14), kSecond));
  EXPECT_TRUE(Near(at(3.0, 2.14), Rgb{255, 255, 255}, 8));
  EXPECT_TRUE(Near(at(1.0, 1.6), Rgb{255, 255, 255}, 8)); // the gap between clusters
  std::vector<std::string> texts;
  for (const auto &label : picture.layout.y.labels)
    texts.push_back(label.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"一月", "二月", "三月", "四月"}));
  EXPECT_GT(picture.layout.y.labels.front().box.center().y(),
            picture.layout.y.labels.back().box.center().y());
  EXPECT_LT(picture.layout.y.labels.front().box.right(), picture.layout.plot.left());
  // The legend lists them as they lie: the first series' entry at the bottom.
  const QRectF legend(picture.layout.plot.right() + 2, 0, 999, 999);
  const auto lowest_row = [&](const Rgb &rgb) {
    for (double y = picture.image.height() / picture.k; y > 0; y -= 0.5)
      if (Count(picture, QRectF(legend.left(), y, legend.width(), 0.75), rgb) > 0) return y;
    return -1.0;
  };
  EXPECT_GT(lowest_row(kFirst), lowest_row(kSecond) + 5);
}

// (1, 1), (2, 4), (3, 1) on value axes: smoothed, the first piece's middle lies at
// (1.4375, 2.6875), where the straight line lies at 2.3125 (worked from the Catmull-Rom
// controls by hand).
TEST(SmoothedLine, LeavesTheChordAsTheSplineDoes) {
  for (const bool smooth : {false, true}) {
    ChartDrawing chart;
    chart.chart_border.visible = false;
    chart.x_axis.kind = AxisKind::Value;
    chart.x_axis.minimum = 0;
    chart.x_axis.maximum = 4;
    chart.y_axis.minimum = 0;
    chart.y_axis.maximum = 5;
    SeriesDrawing series;
    series.line = LineStyle{true, kFirst, 1.5, Dash::Solid};
    series.smooth = smooth;
    series.points = {{1, 1.0}, {2, 4.0}, {3, 1.0}};
    chart.series.push_back(series);
    const Picture picture = Draw(chart, smooth ? "Smoothed" : "Straight");
    const double x = picture.X(1.4375);
    const QRectF curve(x - 1, picture.Y(2.6875) - 1.5, 2, 3);
    const QRectF chord(x - 1, picture.Y(2.3125) - 1.5, 2, 3);
    EXPECT_EQ(Count(picture, curve, kFirst) > 0, smooth) << smooth;
    EXPECT_EQ(Count(picture, chord, kFirst) > 0, !smooth) << smooth;
  }
}

// Connected blobs of a colour: one per marker.
int Blobs(const QImage &image, const Rgb &rgb) {
  std::vector<bool> seen(static_cast<std::size_t>(image.width() * image.height()), false);
  int blobs = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const auto index = static_cast<std::size_t>(y * image.width() + x);
      if (seen[index] || !Near(image.pixelColor(x, y), rgb, 30)) continue;
      ++blobs;
      std::vector<QPoint> stack{{x, y}};
      seen[index] = true;
      while (!stack.empty()) {
        const QPoint at = stack.back();
        stack.pop_back();
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
          const QPoint next = at + step;
          if (!image.rect().contains(next)) continue;
          const auto n = static_cast<std::size_t>(next.y() * image.width() + next.x());
          if (seen[n] || !Near(image.pixelColor(next), rgb, 30)) continue;
          seen[n] = true;
          stack.push_back(next);
        }
      }
    }
  }
  return blobs;
}

TEST(Markers, OneAtEveryPointWithAValue) {
  for (const std::size_t points : {6u, 20u}) { // drawn as shapes, and copied as one picture
    ChartDrawing chart = Categories(PlotKind::Line, Stacking::Standard);
    chart.series.resize(1);
    SeriesDrawing &series = chart.series[0];
    series.points.clear();
    for (std::size_t i = 0; i < points; ++i)
      series.points.push_back(
          {static_cast<double>(i + 1), (i % 3 == 2) ? std::optional<double>() : 2.0 + (i % 4)});
    chart.x_axis.category_labels.clear();
    series.line.visible = false;
    series.marker = MarkerStyle{MarkerShape::Square, 5, FillStyle{true, kSecond},
                                LineStyle{true, kSecond, 0.75, Dash::Solid}};
    const Picture picture = Draw(chart, "Markers" + std::to_string(points));
    EXPECT_EQ(Blobs(picture.image, kSecond), static_cast<int>(points - points / 3)) << points;
  }
}

ChartDrawing ValueLine(double low, double high) {
  ChartDrawing chart;
  chart.chart_border.visible = false;
  chart.x_axis.kind = AxisKind::Value;
  chart.x_axis.minimum = 0;
  chart.x_axis.maximum = 4;
  chart.y_axis.tick_font.color = kText;
  SeriesDrawing series;
  series.line = LineStyle{true, kFirst, 1.5, Dash::Solid};
  series.points = {{1, low}, {2, (low + high) / 2}, {3, high}};
  chart.series.push_back(series);
  return chart;
}

TEST(ReversedAxis, ItsLargestTickLabelIsAtTheBottom) {
  for (const bool reversed : {false, true}) {
    ChartDrawing chart = ValueLine(0, 5);
    chart.y_axis.maximum = 5;
    chart.y_axis.reversed = reversed;
    const Picture picture = Draw(chart, reversed ? "Reversed" : "NotReversed");
    const auto &labels = picture.layout.y.labels;
    ASSERT_GE(labels.size(), 2u);
    const auto lowest = std::max_element(labels.begin(), labels.end(), [](auto &a, auto &b) {
      return a.box.center().y() < b.box.center().y();
    });
    const auto largest = std::max_element(labels.begin(), labels.end(), [](auto &a, auto &b) {
      return std::stod(a.text) < std::stod(b.text);
    });
    EXPECT_EQ(lowest->text, reversed ? largest->text : "0");
    // The label is drawn there: its text's colour beside the plot at its height.
    const QRectF beside(0, lowest->box.top(), picture.layout.plot.left(), lowest->box.height());
    EXPECT_GT(Count(picture, beside, kText, 30), 0);
    // The series' greatest value lies near the top, or near the bottom when reversed.
    const double top = picture.Y(5);
    EXPECT_NEAR(top, reversed ? picture.layout.plot.bottom() : picture.layout.plot.top(), 0.5);
    EXPECT_EQ(largest->text, "5");
  }
}

TEST(LogAxis, ItsTicksAndGridlinesLieAtThePowersOfTen) {
  ChartDrawing chart = ValueLine(3, 700);
  chart.y_axis.log_base = 10;
  chart.y_axis.major_gridlines = LineStyle{true, kGrid, 0.75, Dash::Solid};
  const Picture picture = Draw(chart, "LogAxis");
  const auto &labels = picture.layout.y.labels;
  std::vector<std::string> texts;
  for (const auto &label : labels)
    texts.push_back(label.text);
  ASSERT_EQ(texts, (std::vector<std::string>{"1", "10", "100", "1000"}));
  // Evenly apart, each a third of the plot's height above the last.
  const QRectF &plot = picture.layout.plot;
  for (std::size_t i = 0; i < labels.size(); ++i)
    EXPECT_NEAR(labels[i].box.center().y(), plot.bottom() - plot.height() * i / 3.0, 0.5);
  // A gridline at 10 and 100, none halfway between (at 31.6, where a linear scale has one).
  const double x = plot.left() + plot.width() * 0.1;
  for (double value : {10.0, 100.0})
    EXPECT_GT(Count(picture, QRectF(x, picture.Y(value) - 1, 1, 2), kGrid), 0) << value;
  EXPECT_EQ(Count(picture, QRectF(x, picture.Y(std::sqrt(10.0) * 10) - 2, 1, 4), kGrid), 0);
}

// Rows of a colour inside a box, as runs of consecutive rows: one per line of text.
int TextLines(const Picture &picture, const QRectF &box, const Rgb &rgb) {
  int lines = 0;
  bool previous = false;
  for (int y = static_cast<int>(box.top() * picture.k); y < box.bottom() * picture.k; ++y) {
    const bool any =
        Count(picture, QRectF(box.left(), y / picture.k, box.width(), 1 / picture.k), rgb, 80) > 0;
    if (any && !previous) ++lines;
    previous = any;
  }
  return lines;
}

TEST(Title, ALongOneIsOnTwoLinesInsideTheChart) {
  ChartDrawing chart = ValueLine(0, 5);
  chart.title.font = FontStyle{"", 14, true, false, kText};
  chart.y_axis.tick_font.color = {0, 0, 0};
  for (const std::string &title :
       {std::string("图6-1 测点扬压力"),
        std::string("图6-12   混凝土坝护坦EX1测点扬压力人工测值变化过程线")}) {
    chart.title.text = title;
    const Picture picture = Draw(chart, title.size() > 30 ? "LongTitle" : "ShortTitle", 360, 300);
    const bool long_title = title.size() > 30;
    EXPECT_EQ(picture.layout.title_lines.size(), long_title ? 2u : 1u);
    const QRectF above(0, 0, picture.image.width() / picture.k, picture.layout.plot.top());
    EXPECT_EQ(TextLines(picture, above, kText), long_title ? 2 : 1);
    // Nothing of it at the chart's left and right edges: not cut off.
    const double edge = 3;
    EXPECT_EQ(Count(picture, QRectF(0, 0, edge, above.height()), kText, 30), 0);
    EXPECT_EQ(Count(picture, QRectF(above.width() - edge, 0, edge, above.height()), kText, 30), 0);
  }
}

TEST(MinorGridlines, LieAtTheMinorUnitBetweenTheMajorOnes) {
  ChartDrawing chart = ValueLine(0, 5);
  chart.series.clear();
  chart.y_axis.minimum = 0;
  chart.y_axis.maximum = 5;
  chart.y_axis.major_unit = 1;
  chart.y_axis.minor_gridlines = LineStyle{true, kGrid, 0.75, Dash::Solid};
  const Picture picture = Draw(chart, "MinorGridlines");
  const double x = picture.layout.plot.center().x();
  for (double value : {0.2, 0.4, 2.6, 4.8})
    EXPECT_GT(Count(picture, QRectF(x, picture.Y(value) - 1.5, 1, 3), kGrid), 0) << value;
  EXPECT_EQ(Count(picture, QRectF(x, picture.Y(0.3) - 1.5, 1, 3), kGrid), 0);
  EXPECT_EQ(Count(picture, QRectF(x, picture.Y(3) - 1.5, 1, 3), kGrid), 0); // a major tick's
}

TEST(MinorTickMarks, OfACategoryAxisAreNamedNotDrawn) {
  ChartDrawing chart = Categories(PlotKind::Column, Stacking::Clustered);
  EXPECT_TRUE(Draw(chart, "CategoryMinor").not_drawn.empty());
  chart.x_axis.minor_tick_mark = TickMark::Outside;
  EXPECT_EQ(Draw(chart, "CategoryMinor").not_drawn,
            (std::vector<std::string>{"X 轴的次要刻度线和次要网格线"}));
}

TEST(MinorTickMarks, LieOnTheAxisBetweenTheMajorOnes) {
  for (const TickMark mark : {TickMark::None, TickMark::Outside}) {
    ChartDrawing chart = ValueLine(0, 5);
    chart.series.clear();
    chart.y_axis.minimum = 0;
    chart.y_axis.maximum = 5;
    chart.y_axis.major_unit = 1;
    chart.y_axis.major_tick_mark = TickMark::None;
    chart.y_axis.minor_tick_mark = mark;
    chart.y_axis.line = LineStyle{true, kGrid, 0.75, Dash::Solid};
    chart.x_axis.crosses = Crossing::Minimum;
    const Picture picture = Draw(chart, "MinorTicks");
    // The axis' pixel column, and the two left of it where a mark 2 points long lies.
    const int axis = static_cast<int>(std::floor(picture.layout.y.line * picture.k));
    const int row = static_cast<int>(std::floor(picture.Y(2.4) * picture.k));
    int marked = 0;
    for (int x = axis - 2; x < axis; ++x)
      for (int y = row - 1; y <= row + 1; ++y)
        marked += Near(picture.image.pixelColor(x, y), kGrid) ? 1 : 0;
    EXPECT_EQ(marked > 0, mark == TickMark::Outside);
  }
}

// A 0.75 pt gridline at 96 dpi is one pixel: one row of its full colour, none tinted beside it.
TEST(ThinLines, CoverOnePixelRow) {
  ChartDrawing chart = ValueLine(0, 5);
  chart.series.clear();
  chart.y_axis.minimum = 0;
  chart.y_axis.maximum = 5;
  chart.y_axis.major_unit = 1;
  chart.y_axis.major_gridlines = LineStyle{true, {0, 0, 0}, 0.75, Dash::Solid};
  for (const int offset : {0, 1, 2}) { // the chart at whole and broken pixels of its position
    QImage image(480, 320, QImage::Format_ARGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintChart(painter, QRectF(0, offset / 3.0, 480, 300), chart);
    const QRectF plot = PlotRectangle(painter, QRectF(0, offset / 3.0, 480, 300), chart);
    const int x = static_cast<int>(plot.center().x());
    int dark = 0, tinted = 0;
    for (int y = static_cast<int>(plot.top()) + 3; y < plot.bottom() - 3; ++y) {
      const int grey = qGray(image.pixel(x, y));
      if (grey < 40)
        ++dark;
      else if (grey < 250)
        ++tinted;
    }
    EXPECT_EQ(dark, 4) << offset; // the gridlines at 1, 2, 3 and 4
    EXPECT_EQ(tinted, 0) << offset;
  }
}

TEST(PlotBorder, IsDrawnAsStatedWithNoAxisLineOverIt) {
  ChartDrawing chart = ValueLine(0, 5);
  chart.series.clear();
  chart.plot_border = LineStyle{true, kGrid, 1.5, Dash::Solid};
  chart.x_axis.line.visible = false;
  chart.y_axis.line.visible = false;
  chart.x_axis.line.color = chart.y_axis.line.color = kSecond;
  const Picture picture = Draw(chart, "PlotBorder");
  const QRectF &plot = picture.layout.plot;
  EXPECT_GT(Count(picture, QRectF(plot.center().x(), plot.bottom() - 1, 1, 2), kGrid), 0);
  EXPECT_GT(Count(picture, QRectF(plot.left() - 1, plot.center().y(), 2, 1), kGrid), 0);
  EXPECT_EQ(Count(picture, Everything(picture), kSecond, 60), 0);
}

TEST(Legend, InTheTopRightCornerLiesRightOfThePlotNearTheTop) {
  ChartDrawing chart = Categories(PlotKind::Column, Stacking::Clustered);
  chart.legend = true;
  chart.legend_font.color = kText;
  chart.legend_position = LegendPosition::TopRight;
  const Picture picture = Draw(chart, "LegendTopRight");
  const QRectF &plot = picture.layout.plot;
  const double width = picture.image.width() / picture.k;
  EXPECT_GT(Count(picture, QRectF(plot.right(), 0, width, plot.center().y() / 2), kText, 30), 0);
  EXPECT_EQ(Count(picture, QRectF(plot.right(), plot.center().y(), width, 999), kText, 30), 0);
  EXPECT_EQ(Count(picture, QRectF(0, 0, plot.right(), 999), kText, 30), 0);
}

TEST(DataLabels, ShowTheValuesOverTheirPoints) {
  for (const bool shown : {false, true}) {
    ChartDrawing chart = Categories(PlotKind::Column, Stacking::Clustered);
    chart.series.resize(1);
    chart.series[0].labels = DataLabels{shown, "0.0", FontStyle{"", 9, false, false, kText}};
    const Picture picture = Draw(chart, "DataLabels");
    // Over the column of category 2 (value 5): the label's text, and nowhere below it.
    const double x = picture.X(2);
    const double top = picture.Y(5);
    EXPECT_EQ(Count(picture, QRectF(x - 15, top - 16, 30, 15), kText, 30) > 0, shown);
    EXPECT_EQ(
        Count(picture, QRectF(x - 15, top + 1, 30, picture.layout.plot.bottom() - top), kText, 30),
        0);
  }
}

TEST(SecondaryAxis, ItsSeriesFollowItsScaleAndItsLabelsLieRight) {
  ChartDrawing chart = Categories(PlotKind::Column, Stacking::Clustered);
  chart.series.resize(1);
  SeriesDrawing line = Categories(PlotKind::Line, Stacking::Standard).series[1];
  line.secondary = true;
  line.points = {{1, 100.0}, {2, 200.0}, {3, 300.0}, {4, 400.0}};
  chart.series.push_back(line);
  chart.secondary_y_axis.visible = true;
  chart.secondary_y_axis.minimum = 0;
  chart.secondary_y_axis.maximum = 400;
  chart.secondary_y_axis.tick_font.color = kText;
  const Picture picture = Draw(chart, "SecondaryAxis");
  const auto &y2 = picture.layout.y2;
  ASSERT_TRUE(y2.axis);
  // 400 at the top of the plot, 200 at its middle.
  const QRectF &plot = picture.layout.plot;
  EXPECT_TRUE(Near(picture.At(picture.X(2), plot.center().y()), kSecond));
  EXPECT_GT(Count(picture, QRectF(plot.right() + 1, 0, 999, 999), kText, 30), 0);
  EXPECT_EQ(y2.labels.back().text, "400");
}

TEST(TickLabels, TurnedStandUpright) {
  for (const double degrees : {0.0, -90.0}) {
    ChartDrawing chart = Categories(PlotKind::Column, Stacking::Clustered);
    chart.x_axis.tick_font.color = kText;
    chart.x_axis.category_labels = {"2001-01", "2001-02", "2001-03", "2001-04"};
    chart.x_axis.tick_label_rotation = degrees;
    const Picture picture = Draw(chart, "Turned");
    const QRectF &plot = picture.layout.plot;
    // The bounding box of the first label's pixels under the plot.
    const QRectF under(picture.X(0.5), plot.bottom() + 1, picture.X(1.5) - picture.X(0.5), 999);
    QRect box;
    for (int y = static_cast<int>(under.top() * picture.k); y < picture.image.height(); ++y)
      for (int x = static_cast<int>(under.left() * picture.k); x < under.right() * picture.k; ++x)
        if (Near(picture.image.pixelColor(x, y), kText, 30)) box |= QRect(x, y, 1, 1);
    ASSERT_FALSE(box.isEmpty()) << degrees;
    EXPECT_EQ(box.height() > box.width(), degrees != 0) << degrees;
  }
}

TEST(TickLabels, EveryNthCategoryAsTheChartStates) {
  ChartDrawing chart = Categories(PlotKind::Column, Stacking::Clustered);
  chart.x_axis.tick_label_skip = 2;
  const Picture picture = Draw(chart, "Skipped");
  std::vector<std::string> texts;
  for (const auto &label : picture.layout.x.labels)
    texts.push_back(label.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"一月", "三月"}));
}

TEST(Fonts, AMissingFamilyIsReplacedAndNamed) {
  ChartDrawing chart = ValueLine(0, 5);
  chart.title.text = "标题";
  chart.title.font.family = "宋体";
  const Picture picture = Draw(chart, "Fonts");
  ASSERT_EQ(picture.not_drawn.size(), 1u);
  EXPECT_EQ(picture.not_drawn[0].rfind("字体“宋体”（以“", 0), 0u) << picture.not_drawn[0];
  chart.title.font.family = "DejaVu Sans";
  EXPECT_TRUE(Draw(chart, "Fonts").not_drawn.empty());
}

} // namespace
} // namespace trevallo::render
