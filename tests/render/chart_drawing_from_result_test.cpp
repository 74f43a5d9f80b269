// The drawing of a result's chart sheet from its chart model and cells: the title, colours,
// axis bounds, number formats and series ranges come out as the model and the cells state them.
// The expected values are written out here (the default Office theme's colours as Office names
// them), not taken from the code under test.
#include "render/result/chart_drawing_from_result.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace trevallo::render {
namespace {

namespace chart = workbook::chart;
using workbook::Cell;

constexpr double kJan2000 = 36526; // 2000-01-01 in the 1900 date system
constexpr double kDec2008 = 39813; // 2008-12-31

// "EX1": dates in A2:A6, readings in B2:B6 (B4 blank, B5 a text), the point's name in B1; and
// beside it in C a second column that no series of the chart shows.
workbook::Worksheet Readings() {
  workbook::Worksheet sheet;
  sheet.cells = {Cell(0, 1, workbook::CellText("扬压力(m)")),
                 Cell(1, 0, 36600.0, true),
                 Cell(1, 1, 1.5),
                 Cell(1, 2, 100.0),
                 Cell(2, 0, 36700.0, true),
                 Cell(2, 1, -2.25),
                 Cell(2, 2, 200.0),
                 Cell(3, 0, 36800.0, true),
                 Cell(4, 0, 36900.0, true),
                 Cell(4, 1, workbook::CellText("缺测")),
                 Cell(5, 0, 37000.0, true),
                 Cell(5, 1, 3.0)};
  return sheet;
}

chart::StatedColor Scheme(const std::string &name, std::optional<double> modulation = {},
                          std::optional<double> offset = {}) {
  chart::StatedColor color;
  color.kind = chart::StatedColor::Kind::Scheme;
  color.name = name;
  color.luminance_modulation = modulation;
  color.luminance_offset = offset;
  return color;
}

// A line chart of EX1's readings over a date axis, the looks as a template states them.
chart::ChartModel LineChart() {
  chart::ChartModel model;
  model.title = chart::Title{};
  model.title->text = "图6-1   EX1测点扬压力过程线";
  model.title->font = chart::Font{};
  model.title->font->size = 14;
  model.title->font->bold = true;

  chart::ChartGroup group;
  group.type = chart::ChartType::Line;
  group.axis_ids = {11, 12};
  chart::Series series;
  series.index = 0;
  series.name_reference = "'EX1'!$B$1";
  series.categories.formula = "'EX1'!$A$2:$A$6";
  series.values.formula = "'EX1'!$B$2:$B$6";
  series.format.line = chart::LineFormat{};
  series.format.line->color = Rgb{0xC0, 0x00, 0x00};
  series.format.line->width = 1.5;
  group.series.push_back(series);
  model.groups.push_back(group);

  chart::Axis x;
  x.id = 11;
  x.cross_axis_id = 12;
  x.kind = chart::AxisKind::Date;
  x.minimum = kJan2000;
  x.maximum = kDec2008;
  x.major_unit = 1;
  x.major_time_unit = chart::TimeUnit::Years;
  x.number_format = chart::NumberFormat{"yyyy", false};
  x.title = chart::Title{};
  x.title->text = "日期";
  // Office's "accent 1", stated as a theme colour.
  x.format.line = chart::LineFormat{};
  x.format.line->drawing.solid_fill = true;
  x.format.line->drawing.color = Scheme("accent1");

  chart::Axis y;
  y.id = 12;
  y.cross_axis_id = 11;
  y.kind = chart::AxisKind::Value;
  y.position = chart::AxisPosition::Left;
  y.minimum = -5;
  y.maximum = 20;
  y.number_format = chart::NumberFormat{"0.00", false};
  y.title = chart::Title{};
  y.title->text = "扬压力(m)";
  // Office's "Black, Text 1, Lighter 35%" (595959).
  y.tick_font = chart::Font{};
  y.tick_font->drawing.color = Scheme("tx1", 0.65, 0.35);
  model.axes = {x, y};
  return model;
}

// A result of two sheets: the chart sheet "EX1图" of `part`, then the readings.
class ChartDrawingFromResultTest : public testing::Test {
protected:
  ChartDrawing Drawn(workbook::ChartPart part) {
    auto document = std::make_shared<workbook::Document>();
    auto chart_sheet = std::make_shared<workbook::SheetEntry>();
    chart_sheet->name = "EX1图";
    chart_sheet->content = workbook::ChartSheet{{}, 0, std::move(part), {}, ""};
    auto worksheet = std::make_shared<workbook::SheetEntry>();
    worksheet->name = "EX1";
    worksheet->content = readings_;
    document->sheets = {chart_sheet, worksheet};
    result_ = std::make_unique<workbook::ResultWorkbook>(document);
    return ChartDrawingFromResult(*result_, "EX1图");
  }
  ChartDrawing Drawn(chart::ChartModel model) {
    return Drawn(workbook::ChartPart(std::move(model), "xl/charts/chart1.xml"));
  }

  workbook::Worksheet readings_ = Readings();
  std::unique_ptr<workbook::ResultWorkbook> result_;
};

TEST_F(ChartDrawingFromResultTest, TheTitlesAreTheModelsTextsInTheTitlesFont) {
  const ChartDrawing drawing = Drawn(LineChart());
  EXPECT_EQ(drawing.title.text, "图6-1   EX1测点扬压力过程线");
  EXPECT_EQ(drawing.title.font.size, 14);
  EXPECT_TRUE(drawing.title.font.bold);
  EXPECT_EQ(drawing.x_axis.title.text, "日期");
  EXPECT_EQ(drawing.y_axis.title.text, "扬压力(m)");
  EXPECT_TRUE(drawing.y_axis.title_rotated); // a vertical axis' title reads bottom to top
}

// The Y axis' title reads bottom to top unless the chart turns it level.
TEST_F(ChartDrawingFromResultTest, TheYAxisTitleIsTurnedAsTheChartStates) {
  struct Case {
    std::optional<double> rotation;
    const char *direction;
    bool rotated;
  };
  for (const Case &c : {Case{std::nullopt, "", true}, Case{-90, "", true}, Case{270, "", true},
                        Case{0, "", false}, Case{0, "vert270", true}, Case{-45, "", false}}) {
    chart::ChartModel model = LineChart();
    model.axes[1].title->rotation = c.rotation;
    model.axes[1].title->drawing.text_direction = c.direction;
    EXPECT_EQ(Drawn(model).y_axis.title_rotated, c.rotated)
        << c.rotation.value_or(999) << " " << c.direction;
  }
}

TEST_F(ChartDrawingFromResultTest, AChartWithoutATitleDrawsNone) {
  chart::ChartModel model = LineChart();
  model.title.reset();
  EXPECT_EQ(Drawn(model).title.text, "");
}

struct ColorCase {
  const char *name;
  Rgb (*of)(const ChartDrawing &);
  Rgb expected;
};

void PrintTo(const ColorCase &color, std::ostream *out) { *out << color.name; }

class ColorTest : public ChartDrawingFromResultTest,
                  public testing::WithParamInterface<ColorCase> {};

TEST_P(ColorTest, ComesOutAsStated) {
  const Rgb color = GetParam().of(Drawn(LineChart()));
  const Rgb expected = GetParam().expected;
  EXPECT_EQ(color.red, expected.red);
  EXPECT_EQ(color.green, expected.green);
  EXPECT_EQ(color.blue, expected.blue);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColorTest,
    testing::Values(ColorCase{"SeriesLineInRgb",
                              [](const ChartDrawing &d) { return d.series.at(0).line.color; },
                              {0xC0, 0x00, 0x00}},
                    // Markers of a line series take its line's colour.
                    ColorCase{
                        "SeriesMarkerFillAfterItsLine",
                        [](const ChartDrawing &d) { return d.series.at(0).marker.fill.color; },
                        {0xC0, 0x00, 0x00}},
                    ColorCase{"AxisLineInAThemeColor",
                              [](const ChartDrawing &d) { return d.x_axis.line.color; },
                              {0x4F, 0x81, 0xBD}},
                    ColorCase{"TickLabelsInALighterThemeColor",
                              [](const ChartDrawing &d) { return d.y_axis.tick_font.color; },
                              {0x59, 0x59, 0x59}},
                    // What the chart does not state is Excel's automatic look.
                    ColorCase{"AutomaticAxisLine",
                              [](const ChartDrawing &d) { return d.y_axis.line.color; },
                              {0x86, 0x86, 0x86}}),
    [](const testing::TestParamInfo<ColorCase> &info) { return std::string(info.param.name); });

TEST_F(ChartDrawingFromResultTest, AnUnstatedSeriesColorIsTheAccentOfItsIndex) {
  chart::ChartModel model = LineChart();
  chart::Series second = model.groups[0].series[0];
  second.index = 1;
  second.format.line.reset();
  model.groups[0].series.push_back(second);
  const ChartDrawing drawing = Drawn(model);
  ASSERT_EQ(drawing.series.size(), 2u);
  EXPECT_EQ(drawing.series[1].line.color, (Rgb{0xC0, 0x50, 0x4D})); // Office's accent 2
}

TEST_F(ChartDrawingFromResultTest, TheAxesHaveTheModelsBoundsAndUnits) {
  const ChartDrawing drawing = Drawn(LineChart());
  EXPECT_EQ(drawing.x_axis.kind, AxisKind::Date);
  EXPECT_EQ(drawing.x_axis.minimum, kJan2000);
  EXPECT_EQ(drawing.x_axis.maximum, kDec2008);
  EXPECT_EQ(drawing.x_axis.major_unit, 1);
  EXPECT_EQ(drawing.x_axis.major_time_unit, TimeUnit::Years);
  EXPECT_EQ(drawing.y_axis.kind, AxisKind::Value);
  EXPECT_EQ(drawing.y_axis.minimum, -5);
  EXPECT_EQ(drawing.y_axis.maximum, 20);
  EXPECT_FALSE(drawing.y_axis.major_unit); // automatic
}

// The base unit the chart states decides where a date axis' points lie; unstated, the readings
// decide (the drawing's own choice).
TEST_F(ChartDrawingFromResultTest, TheDateAxisHasTheModelsBaseUnit) {
  chart::ChartModel model = LineChart();
  EXPECT_FALSE(Drawn(model).x_axis.base_time_unit);
  for (const auto &[stated, drawn] : {std::pair{chart::TimeUnit::Days, TimeUnit::Days},
                                      std::pair{chart::TimeUnit::Months, TimeUnit::Months},
                                      std::pair{chart::TimeUnit::Years, TimeUnit::Years}}) {
    model.axes[0].base_time_unit = stated;
    EXPECT_EQ(Drawn(model).x_axis.base_time_unit, drawn) << static_cast<int>(drawn);
  }
}

// A deleted axis is not drawn (neither line, ticks nor labels); the other stays.
TEST_F(ChartDrawingFromResultTest, ADeletedAxisIsNotDrawn) {
  chart::ChartModel model = LineChart();
  EXPECT_TRUE(Drawn(model).x_axis.visible);
  EXPECT_TRUE(Drawn(model).y_axis.visible);
  model.axes[1].deleted = true;
  const ChartDrawing drawing = Drawn(model);
  EXPECT_TRUE(drawing.x_axis.visible);
  EXPECT_FALSE(drawing.y_axis.visible);
}

// On a text axis the points are the categories 1, 2, 3, … and the axis shows the category
// cells' texts (dates in ISO order); a scatter chart's X is a value axis at its cells' numbers.
TEST_F(ChartDrawingFromResultTest, TheXAxisKindPlacesThePoints) {
  chart::ChartModel model = LineChart();
  model.axes[0].kind = chart::AxisKind::Category;
  model.axes[0].minimum.reset();
  model.axes[0].maximum.reset();
  const ChartDrawing categories = Drawn(model);
  EXPECT_EQ(categories.x_axis.kind, AxisKind::Category);
  EXPECT_EQ(categories.x_axis.category_labels,
            (std::vector<std::string>{"2000-03-15", "2000-06-23", "2000-10-01", "2001-01-09",
                                      "2001-04-19"}));
  ASSERT_EQ(categories.series.at(0).points.size(), 5u);
  EXPECT_EQ(categories.series[0].points[0].x, 1);
  EXPECT_EQ(categories.series[0].points[4].x, 5);

  model = LineChart();
  model.groups[0].type = chart::ChartType::Scatter;
  model.groups[0].scatter_style = chart::ScatterStyle::LineMarker;
  model.axes[0].kind = chart::AxisKind::Value;
  const ChartDrawing scatter = Drawn(model);
  EXPECT_EQ(scatter.x_axis.kind, AxisKind::Value);
  ASSERT_EQ(scatter.series.at(0).points.size(), 5u);
  EXPECT_EQ(scatter.series[0].points[1].x, 36700);
  EXPECT_TRUE(scatter.series[0].line.visible);
}

TEST_F(ChartDrawingFromResultTest, TheTickLabelsHaveTheAxesNumberFormats) {
  const ChartDrawing drawing = Drawn(LineChart());
  EXPECT_EQ(drawing.x_axis.number_format, "yyyy");
  EXPECT_EQ(drawing.y_axis.number_format, "0.00");
}

TEST_F(ChartDrawingFromResultTest, AnAxisWithoutANumberFormatShowsGeneral) {
  chart::ChartModel model = LineChart();
  model.axes[1].number_format.reset();
  EXPECT_EQ(Drawn(model).y_axis.number_format, "General");
}

// Each reading of the series' range is a point on its date; a blank and a text break the line.
TEST_F(ChartDrawingFromResultTest, TheSeriesShowsTheCellsOfItsRange) {
  const ChartDrawing drawing = Drawn(LineChart());
  ASSERT_EQ(drawing.series.size(), 1u);
  const SeriesDrawing &series = drawing.series[0];
  EXPECT_EQ(series.name, "扬压力(m)");
  const std::vector<PlotPoint> expected = {
      {36600, 1.5}, {36700, -2.25}, {36800, std::nullopt}, {36900, std::nullopt}, {37000, 3.0}};
  ASSERT_EQ(series.points.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(series.points[i].x, expected[i].x) << i;
    EXPECT_EQ(series.points[i].y, expected[i].y) << i;
  }
}

TEST_F(ChartDrawingFromResultTest, ASeriesOfAnotherRangeShowsThoseCells) {
  chart::ChartModel model = LineChart();
  model.groups[0].series[0].values.formula = "EX1!$C$2:$C$3";
  const SeriesDrawing series = Drawn(model).series.at(0);
  ASSERT_EQ(series.points.size(), 5u); // as many as the dates
  EXPECT_EQ(series.points[0].y, 100.0);
  EXPECT_EQ(series.points[1].y, 200.0);
  EXPECT_FALSE(series.points[2].y);
}

// The chart part's own XML, read into the model: its theme colours and what the renderer leaves
// out reach the drawing through the model.
TEST_F(ChartDrawingFromResultTest, TheLooksOfTheChartPartReachTheDrawing) {
  const std::string xml =
      R"(<c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" )"
      R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><c:chart>)"
      R"(<c:plotArea><c:lineChart><c:ser><c:idx val="0"/><c:order val="0"/><c:spPr><a:ln>)"
      R"(<a:solidFill><a:schemeClr val="accent6"/></a:solidFill></a:ln></c:spPr><c:trendline/>)"
      R"(<c:val><c:numRef><c:f>EX1!$B$2:$B$6</c:f></c:numRef></c:val></c:ser>)"
      R"(<c:axId val="1"/><c:axId val="2"/></c:lineChart>)"
      R"(<c:catAx><c:axId val="1"/><c:crossAx val="2"/></c:catAx>)"
      R"(<c:valAx><c:axId val="2"/><c:crossAx val="1"/></c:valAx></c:plotArea></c:chart>)"
      R"(<c:spPr><a:gradFill/></c:spPr></c:chartSpace>)";
  const ChartDrawing drawing = Drawn(workbook::ChartPart(xml, "xl/charts/chart1.xml"));
  ASSERT_EQ(drawing.series.size(), 1u);
  EXPECT_EQ(drawing.series[0].line.color, (Rgb{0xF7, 0x96, 0x46})); // Office's accent 6
  EXPECT_EQ(drawing.not_drawn,
            (std::vector<std::string>{"图表区的渐变、图案或图片填充", "趋势线"}));
}

TEST_F(ChartDrawingFromResultTest, ANameThatIsNoChartSheetIsRefused) {
  Drawn(LineChart());
  EXPECT_THROW(ChartDrawingFromResult(*result_, "EX1"), std::out_of_range);
  EXPECT_THROW(ChartDrawingFromResult(*result_, "nothing"), std::out_of_range);
}

// Blank cells as the chart says to show them: a gap (the default), zero, or the line drawn over
// them; a text cell is shown as a blank.
struct BlanksCase {
  const char *name;
  const char *blanks_as;
  std::vector<PlotPoint> points;
};

void PrintTo(const BlanksCase &c, std::ostream *out) { *out << c.name; }

class BlanksTest : public ChartDrawingFromResultTest,
                   public testing::WithParamInterface<BlanksCase> {};

TEST_P(BlanksTest, ArePointsAsTheChartSays) {
  chart::ChartModel model = LineChart();
  model.drawing.blanks_as = GetParam().blanks_as;
  const SeriesDrawing series = Drawn(model).series.at(0);
  const std::vector<PlotPoint> &expected = GetParam().points;
  ASSERT_EQ(series.points.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(series.points[i].x, expected[i].x) << i;
    EXPECT_EQ(series.points[i].y, expected[i].y) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlanksTest,
    testing::Values(BlanksCase{"Unstated",
                               "",
                               {{36600, 1.5},
                                {36700, -2.25},
                                {36800, std::nullopt},
                                {36900, std::nullopt},
                                {37000, 3.0}}},
                    BlanksCase{"Gap",
                               "gap",
                               {{36600, 1.5},
                                {36700, -2.25},
                                {36800, std::nullopt},
                                {36900, std::nullopt},
                                {37000, 3.0}}},
                    BlanksCase{
                        "Zero",
                        "zero",
                        {{36600, 1.5}, {36700, -2.25}, {36800, 0.0}, {36900, 0.0}, {37000, 3.0}}},
                    BlanksCase{"Span", "span", {{36600, 1.5}, {36700, -2.25}, {37000, 3.0}}}),
    [](const testing::TestParamInfo<BlanksCase> &info) { return std::string(info.param.name); });

// The report's table of readings: the first series' point and its cells, the dates as the data
// workbook shows them.
TEST_F(ChartDrawingFromResultTest, TheReadingsAreTheFirstSeriesCellsWithTheirDates) {
  chart::ChartModel model = LineChart();
  chart::Series second = model.groups[0].series[0];
  second.values.formula = "EX1!$C$2:$C$6"; // a second series: not the table's
  model.groups[0].series.push_back(second);
  Drawn(model);
  const PointReadings point = PointReadingsFromResult(*result_, "EX1图");
  EXPECT_EQ(point.point, "EX1");
  // A package keeps no cell formats: its dates in ISO order.
  const std::vector<Reading> expected = {{"2000-03-15", 1.5},
                                         {"2000-06-23", -2.25},
                                         {"2000-10-01", std::nullopt},
                                         {"2001-01-09", std::nullopt},
                                         {"2001-04-19", 3.0}};
  ASSERT_EQ(point.readings.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(point.readings[i].date, expected[i].date) << i;
    EXPECT_EQ(point.readings[i].value, expected[i].value) << i;
  }
}

// A legacy workbook keeps its cells' formats: a date is shown in its own, a number format on a
// date cell is no date's and ISO order is used.
TEST_F(ChartDrawingFromResultTest, ALegacyDateIsShownInItsCellsFormat) {
  readings_.number_formats.assign(readings_.cells.size(), "");
  readings_.number_formats[1] = "yyyy\"年\"m\"月\"d\"日\""; // A2
  readings_.number_formats[4] = "0.00";                     // A3
  Drawn(LineChart());
  const PointReadings point = PointReadingsFromResult(*result_, "EX1图");
  ASSERT_EQ(point.readings.size(), 5u);
  EXPECT_EQ(point.readings[0].date, "2000年3月15日");
  EXPECT_EQ(point.readings[1].date, "2000-06-23");
  EXPECT_EQ(point.readings[2].date, "2000-10-01");
}

// A date axis whose labels follow their cells, or state no format, shows the dates as the first
// date cell does (a package's dates: the ISO order; a legacy one's: its own code), never as day
// serials; a format of the axis' own stays.
TEST_F(ChartDrawingFromResultTest, ADateAxisFollowingItsCellsShowsTheirDateFormat) {
  struct Case {
    const char *what;
    std::optional<chart::NumberFormat> format;
    const char *cell_code; // of A2, as a legacy workbook keeps it; empty: none kept
    const char *shown;
  };
  const Case cases[] = {
      {"linked to the cells", chart::NumberFormat{"General", true}, "", "yyyy-mm-dd"},
      {"no format", std::nullopt, "", "yyyy-mm-dd"},
      {"General, not linked", chart::NumberFormat{"General", false}, "", "yyyy-mm-dd"},
      {"linked, legacy cell code", chart::NumberFormat{"yyyy", true}, "yyyy/m/d", "yyyy/m/d"},
      {"a format of its own", chart::NumberFormat{"yyyy", false}, "yyyy/m/d", "yyyy"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    readings_.number_formats.assign(readings_.cells.size(), "");
    if (*c.cell_code) readings_.number_formats[1] = c.cell_code; // A2
    chart::ChartModel model = LineChart();
    model.axes[0].number_format = c.format;
    EXPECT_EQ(Drawn(model).x_axis.number_format, c.shown);
  }
}

TEST_F(ChartDrawingFromResultTest, TheChartSheetsAreListedInTheWorkbooksOrder) {
  Drawn(LineChart());
  EXPECT_EQ(ChartSheetNames(*result_), (std::vector<std::string>{"EX1图"}));
}

} // namespace
} // namespace trevallo::render

namespace trevallo::render {
namespace {

// What the chart part of a template states reaches the drawing: the part's XML (groups and axes
// inside the plot area) as a template writer writes it, and what the drawing must then hold.
struct PartCase {
  const char *name;
  std::string plot_area;
  std::function<void(const ChartDrawing &)> check;
  std::string after_plot_area = ""; // the legend
};

void PrintTo(const PartCase &c, std::ostream *out) { *out << c.name; }

const char *const kSeriesB =
    R"(<c:ser><c:idx val="0"/><c:order val="0"/><c:val><c:numRef><c:f>EX1!$B$2:$B$6</c:f>)"
    R"(</c:numRef></c:val></c:ser>)";
const char *const kSeriesC =
    R"(<c:ser><c:idx val="1"/><c:order val="1"/><c:val><c:numRef><c:f>EX1!$C$2:$C$6</c:f>)"
    R"(</c:numRef></c:val></c:ser>)";

std::string Axes(const std::string &category, const std::string &value) {
  return R"(<c:catAx><c:axId val="1"/>)" + category +
         R"(<c:crossAx val="2"/></c:catAx><c:valAx><c:axId val="2"/>)" + value +
         R"(<c:crossAx val="1"/></c:valAx>)";
}

std::string Bars(const std::string &grouping, const std::string &more = "") {
  return R"(<c:barChart><c:barDir val="col"/><c:grouping val=")" + grouping + R"("/>)" + kSeriesB +
         kSeriesC + more + R"(<c:axId val="1"/><c:axId val="2"/></c:barChart>)" + Axes("", "");
}

std::string Line(const std::string &series_more, const std::string &category,
                 const std::string &value) {
  return std::string(R"(<c:lineChart><c:grouping val="standard"/><c:ser><c:idx val="0"/>)") +
         R"(<c:order val="0"/>)" + series_more +
         R"(<c:val><c:numRef><c:f>EX1!$B$2:$B$6</c:f></c:numRef></c:val></c:ser>)" +
         R"(<c:axId val="1"/><c:axId val="2"/></c:lineChart>)" + Axes(category, value);
}

class PartFeatureTest : public ChartDrawingFromResultTest,
                        public testing::WithParamInterface<PartCase> {};

TEST_P(PartFeatureTest, ReachesTheDrawing) {
  const std::string xml =
      R"(<c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" )"
      R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><c:chart><c:plotArea>)" +
      GetParam().plot_area + "</c:plotArea>" + GetParam().after_plot_area +
      "</c:chart></c:chartSpace>";
  const ChartDrawing drawing = Drawn(workbook::ChartPart(xml, "xl/charts/chart1.xml"));
  GetParam().check(drawing);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PartFeatureTest,
    testing::Values(
        PartCase{"ClusteredColumns", Bars("clustered", R"(<c:gapWidth val="80"/>)"),
                 [](const ChartDrawing &d) {
                   ASSERT_EQ(d.series.size(), 2u);
                   EXPECT_EQ(d.series[1].kind, PlotKind::Column);
                   EXPECT_EQ(d.series[1].stacking, Stacking::Clustered);
                   EXPECT_EQ(d.series[1].fill.color, (Rgb{0xC0, 0x50, 0x4D})); // accent 2
                   EXPECT_FALSE(d.series[1].line.visible);
                   EXPECT_EQ(d.gap_width, 80);
                   EXPECT_TRUE(d.not_drawn.empty());
                 }},
        PartCase{"PercentStackedColumnsShowPercents", Bars("percentStacked"),
                 [](const ChartDrawing &d) {
                   EXPECT_EQ(d.series[0].stacking, Stacking::PercentStacked);
                   EXPECT_EQ(d.y_axis.number_format, "0%");
                 }},
        PartCase{"StackedArea",
                 std::string(R"(<c:areaChart><c:grouping val="stacked"/>)") + kSeriesB +
                     R"(<c:axId val="1"/><c:axId val="2"/></c:areaChart>)" + Axes("", ""),
                 [](const ChartDrawing &d) {
                   EXPECT_EQ(d.series[0].kind, PlotKind::Area);
                   EXPECT_EQ(d.series[0].stacking, Stacking::Stacked);
                 }},
        PartCase{"Smoothed", Line(R"(<c:smooth val="1"/>)", "", ""),
                 [](const ChartDrawing &d) {
                   EXPECT_TRUE(d.series[0].smooth);
                   EXPECT_TRUE(d.not_drawn.empty());
                 }},
        PartCase{"ValueLabels",
                 Line(R"(<c:dLbls><c:numFmt formatCode="0.00" sourceLinked="0"/>)"
                      R"(<c:showVal val="1"/></c:dLbls>)",
                      "", ""),
                 [](const ChartDrawing &d) {
                   EXPECT_TRUE(d.series[0].labels.values);
                   EXPECT_EQ(d.series[0].labels.number_format, "0.00");
                   EXPECT_TRUE(d.not_drawn.empty());
                 }},
        PartCase{"ReversedLogValueAxis",
                 Line("", "",
                      R"(<c:scaling><c:logBase val="10"/><c:orientation val="maxMin"/>)"
                      R"(</c:scaling>)"),
                 [](const ChartDrawing &d) {
                   EXPECT_TRUE(d.y_axis.reversed);
                   EXPECT_EQ(d.y_axis.log_base, 10.0);
                   EXPECT_TRUE(d.not_drawn.empty());
                 }},
        PartCase{"MinorLinesAndUnits",
                 Line("", "",
                      R"(<c:minorGridlines/><c:minorTickMark val="out"/>)"
                      R"(<c:minorUnit val="0.25"/><c:dispUnits><c:builtInUnit val="thousands"/>)"
                      R"(<c:dispUnitsLbl/></c:dispUnits>)"),
                 [](const ChartDrawing &d) {
                   EXPECT_TRUE(d.y_axis.minor_gridlines.visible);
                   EXPECT_EQ(d.y_axis.minor_tick_mark, TickMark::Outside);
                   EXPECT_EQ(d.y_axis.minor_unit, 0.25);
                   EXPECT_EQ(d.y_axis.display_unit, 1000);
                   EXPECT_EQ(d.y_axis.display_unit_label, "千");
                   EXPECT_TRUE(d.not_drawn.empty());
                 }},
        PartCase{"TurnedAndSkippedLabels",
                 Line("",
                      R"(<c:txPr><a:bodyPr rot="-2700000"/><a:p><a:pPr><a:defRPr/></a:pPr>)"
                      R"(</a:p></c:txPr><c:tickLblSkip val="2"/><c:tickMarkSkip val="3"/>)",
                      ""),
                 [](const ChartDrawing &d) {
                   EXPECT_EQ(d.x_axis.tick_label_rotation, -45);
                   EXPECT_EQ(d.x_axis.tick_label_skip, 2);
                   EXPECT_EQ(d.x_axis.tick_mark_skip, 3);
                   EXPECT_TRUE(d.not_drawn.empty());
                 }},
        // A column group on the first axes and a line group on a second pair: the line's series
        // on the secondary value axis, with its bounds.
        PartCase{"LineOnASecondaryAxis",
                 std::string(R"(<c:barChart><c:barDir val="col"/><c:grouping val="clustered"/>)") +
                     kSeriesB +
                     R"(<c:axId val="1"/><c:axId val="2"/></c:barChart><c:lineChart>)"
                     R"(<c:grouping val="standard"/>)" +
                     kSeriesC + R"(<c:axId val="3"/><c:axId val="4"/></c:lineChart>)" +
                     Axes("", "") +
                     R"(<c:catAx><c:axId val="3"/><c:delete val="1"/><c:crossAx val="4"/>)"
                     R"(</c:catAx><c:valAx><c:axId val="4"/><c:scaling><c:max val="300"/>)"
                     R"(</c:scaling><c:axPos val="r"/><c:crosses val="max"/>)"
                     R"(<c:crossAx val="3"/></c:valAx>)",
                 [](const ChartDrawing &d) {
                   ASSERT_EQ(d.series.size(), 2u);
                   EXPECT_FALSE(d.series[0].secondary);
                   EXPECT_EQ(d.series[0].kind, PlotKind::Column);
                   EXPECT_TRUE(d.series[1].secondary);
                   EXPECT_EQ(d.series[1].kind, PlotKind::Line);
                   EXPECT_TRUE(d.secondary_y_axis.visible);
                   EXPECT_EQ(d.secondary_y_axis.maximum, 300);
                   EXPECT_TRUE(d.not_drawn.empty());
                 }},
        PartCase{"LegendInTheTopRightCorner", Line("", "", ""),
                 [](const ChartDrawing &d) {
                   EXPECT_TRUE(d.legend);
                   EXPECT_EQ(d.legend_position, LegendPosition::TopRight);
                 },
                 R"(<c:legend><c:legendPos val="tr"/></c:legend>)"},
        PartCase{"BarsLyingDown",
                 std::string(R"(<c:barChart><c:barDir val="bar"/><c:grouping val="clustered"/>)") +
                     kSeriesB + R"(<c:axId val="1"/><c:axId val="2"/></c:barChart>)" + Axes("", ""),
                 [](const ChartDrawing &d) {
                   EXPECT_TRUE(d.horizontal_bars);
                   EXPECT_EQ(d.series[0].kind, PlotKind::Column);
                   // The category axis' title up the side reads bottom to top.
                   EXPECT_TRUE(d.x_axis.title_rotated);
                   EXPECT_FALSE(d.y_axis.title_rotated);
                   EXPECT_TRUE(d.not_drawn.empty());
                 }}),
    [](const testing::TestParamInfo<PartCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace trevallo::render
