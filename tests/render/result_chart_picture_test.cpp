// A result's chart part drawn as the user sees it: the chart XML read into the model, turned into
// a drawing and painted; the checks look at the picture's pixels (where an axis lies, how thick a
// line is), worked out here from what the part states.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "render/chart_painter.h"
#include "render/result/chart_drawing_from_result.h"

namespace trevallo::render {
namespace {

using workbook::Cell;

constexpr Rgb kSeries{0xC0, 0x00, 0x00};
constexpr Rgb kAxis{0x00, 0x00, 0xFF};

// "EX1": dates in A2:A6; B2:B6 level at 2; C2:C6 of both signs, from -3 to 7, whose automatic
// scale is -4 to 8.
workbook::Worksheet Readings() {
  workbook::Worksheet sheet;
  const double values[] = {-3, 7, 1, 4, 0};
  for (std::uint32_t row = 1; row <= 5; ++row) {
    sheet.cells.push_back(Cell(row, 0, 36600.0 + 100 * row, true));
    sheet.cells.push_back(Cell(row, 1, 2.0));
    sheet.cells.push_back(Cell(row, 2, values[row - 1]));
  }
  return sheet;
}

struct Part {
  std::string values = "B";         // the column the series shows
  std::string series_width;         // a:ln w, EMU; empty: not stated
  std::string axis_width = "25400"; // both axes' lines
  std::string x_crosses;            // where the date axis crosses the value axis
  std::string y_crosses;            // where the value axis crosses the date axis
};

std::string Width(const std::string &emu) { return emu.empty() ? "" : " w=\"" + emu + "\""; }

std::string AxisLine(const std::string &emu) {
  return "<c:majorTickMark val=\"none\"/><c:spPr><a:ln" + Width(emu) +
         "><a:solidFill><a:srgbClr val=\"0000FF\"/></a:solidFill></a:ln></c:spPr>";
}

std::string Xml(const Part &part) {
  return R"(<c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" )"
         R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><c:chart><c:plotArea>)"
         R"(<c:lineChart><c:grouping val="standard"/><c:ser><c:idx val="0"/><c:order val="0"/>)"
         "<c:spPr><a:ln" +
         Width(part.series_width) +
         R"(><a:solidFill><a:srgbClr val="C00000"/></a:solidFill></a:ln></c:spPr>)"
         R"(<c:marker><c:symbol val="none"/></c:marker>)"
         R"(<c:cat><c:numRef><c:f>EX1!$A$2:$A$6</c:f></c:numRef></c:cat>)"
         "<c:val><c:numRef><c:f>EX1!$" +
         part.values + "$2:$" + part.values +
         R"($6</c:f></c:numRef></c:val></c:ser><c:axId val="1"/><c:axId val="2"/></c:lineChart>)"
         R"(<c:dateAx><c:axId val="1"/><c:scaling><c:orientation val="minMax"/></c:scaling>)"
         R"(<c:delete val="0"/><c:axPos val="b"/>)" +
         AxisLine(part.axis_width) + R"(<c:crossAx val="2"/>)" + part.x_crosses +
         R"(</c:dateAx><c:valAx><c:axId val="2"/><c:scaling><c:orientation val="minMax"/>)"
         R"(</c:scaling><c:delete val="0"/><c:axPos val="l"/>)" +
         AxisLine(part.axis_width) + R"(<c:crossAx val="1"/>)" + part.y_crosses +
         R"(</c:valAx></c:plotArea></c:chart><c:spPr><a:ln><a:noFill/></a:ln></c:spPr>)"
         R"(</c:chartSpace>)";
}

struct Picture {
  QImage image;
  QRectF plot;
  bool Is(int x, int y, const Rgb &rgb, int tolerance) const {
    const QColor color = image.pixelColor(x, y);
    return std::abs(color.red() - rgb.red) <= tolerance &&
           std::abs(color.green() - rgb.green) <= tolerance &&
           std::abs(color.blue() - rgb.blue) <= tolerance;
  }
  // The middle row of a line of that colour in the column at x, and how many pixels it covers.
  std::pair<double, int> Across(int x, const Rgb &rgb) const {
    int first = -1, last = -1, count = 0;
    for (int y = 0; y < image.height(); ++y) {
      if (!Is(x, y, rgb, 60)) continue;
      if (first < 0) first = y;
      last = y;
      ++count;
    }
    return {first < 0 ? -1 : (first + last) / 2.0, count};
  }
  double ColumnOf(int y, const Rgb &rgb) const {
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x) {
      if (!Is(x, y, rgb, 60)) continue;
      if (first < 0) first = x;
      last = x;
    }
    return first < 0 ? -1 : (first + last) / 2.0;
  }
};

// The part as the chart sheet "EX1图" of a result beside the readings, drawn at 72 dpi (a point a
// pixel).
Picture Draw(const Part &part) {
  auto document = std::make_shared<workbook::Document>();
  auto chart_sheet = std::make_shared<workbook::SheetEntry>();
  chart_sheet->name = "EX1图";
  chart_sheet->content =
      workbook::ChartSheet{{}, 0, workbook::ChartPart(Xml(part), "xl/charts/chart1.xml"), {}, ""};
  auto worksheet = std::make_shared<workbook::SheetEntry>();
  worksheet->name = "EX1";
  worksheet->content = Readings();
  document->sheets = {chart_sheet, worksheet};
  const workbook::ResultWorkbook result(document);
  const ChartDrawing drawing = ChartDrawingFromResult(result, "EX1图");

  Picture picture{QImage(480, 320, QImage::Format_ARGB32), {}};
  picture.image.setDotsPerMeterX(2835);
  picture.image.setDotsPerMeterY(2835);
  picture.image.fill(Qt::white);
  QPainter painter(&picture.image);
  picture.plot = PlotRectangle(painter, QRectF(0, 0, 480, 320), drawing);
  PaintChart(painter, QRectF(0, 0, 480, 320), drawing);
  if (const char *keep = std::getenv("TREVALLO_KEEP_PICTURE")) picture.image.save(keep);
  return picture;
}

// Where the axes cross, as the part states it: the date axis' c:crosses says where it lies on
// the value axis' scale (-4 to 8 here), the value axis' where it lies on the dates'.
struct CrossingCase {
  const char *name;
  const char *x_crosses, *y_crosses;
  double x_axis_up;     // the X axis' height, as a fraction of the plot area's from its bottom
  double y_axis_across; // the Y axis' place, as a fraction of its width from its left
};

void PrintTo(const CrossingCase &c, std::ostream *out) { *out << c.name; }

class ResultChartCrossing : public testing::TestWithParam<CrossingCase> {};

TEST_P(ResultChartCrossing, TheAxesLieWhereThePartSays) {
  const CrossingCase &c = GetParam();
  Part part;
  part.values = "C";
  part.x_crosses = c.x_crosses;
  part.y_crosses = c.y_crosses;
  const Picture picture = Draw(part);
  const QRectF &plot = picture.plot;
  ASSERT_GT(plot.height(), 150);
  // The X axis, in a column a quarter across (clear of the Y axis at either end).
  const auto [x_axis_row, thickness] =
      picture.Across(static_cast<int>(plot.left() + plot.width() / 4), kAxis);
  EXPECT_NEAR(x_axis_row, plot.bottom() - c.x_axis_up * plot.height(), 1.5);
  EXPECT_LE(thickness, 3);
  // The Y axis, in a row an eighth down (clear of the X axis at either end, and of zero).
  EXPECT_NEAR(picture.ColumnOf(static_cast<int>(plot.top() + plot.height() / 8), kAxis),
              plot.left() + c.y_axis_across * plot.width(), 1.5);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResultChartCrossing,
    testing::Values(
        // What the run writes when the value axis' scale is left automatic.
        CrossingCase{"AtTheMinimum", R"(<c:crosses val="min"/>)", R"(<c:crosses val="min"/>)", 0,
                     0},
        CrossingCase{"AtTheMaximum", R"(<c:crosses val="max"/>)", R"(<c:crosses val="max"/>)", 1,
                     1},
        // Automatic: zero on the value axis, the first date on the date axis.
        CrossingCase{"Automatic", R"(<c:crosses val="autoZero"/>)",
                     R"(<c:crosses val="autoZero"/>)", 4.0 / 12, 0},
        CrossingCase{"AtAValue", R"(<c:crossesAt val="4"/>)", "", 8.0 / 12, 0}),
    [](const testing::TestParamInfo<CrossingCase> &info) { return std::string(info.param.name); });

// Line widths as the part states them in EMU (12700 a point) come out in points: at 72 dpi, in
// pixels; a series without a width has Excel's automatic 2.25 points.
TEST(ResultChartPicture, LinesAreAsThickAsThePartStates) {
  struct Case {
    const char *emu;
    double points;
  };
  for (const Case &c : {Case{"12700", 1}, Case{"38100", 3}, Case{"76200", 6}, Case{"", 2.25}}) {
    Part part;
    part.series_width = c.emu;
    part.axis_width = c.emu;
    part.x_crosses = R"(<c:crosses val="min"/>)";
    const Picture picture = Draw(part);
    const int middle = static_cast<int>(picture.plot.center().x());
    EXPECT_NEAR(picture.Across(middle, kSeries).second, c.points, 1) << "series, w=" << c.emu;
    if (*c.emu) {
      EXPECT_NEAR(picture.Across(middle, kAxis).second, c.points, 1) << "axis, w=" << c.emu;
    }
  }
}

} // namespace
} // namespace trevallo::render
