#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <sstream>

#include "tests/workbook/support/chart_test_support.h"
#include "tests/workbook/support/workbook_test_support.h"
#include "workbook/drawingml/chart_part.h"
#include "workbook/drawingml/chart_reader.h"
#include "workbook/drawingml/chart_writer.h"

namespace trevallo::workbook::drawingml {
namespace {

using namespace chart;
using testing::ReadChartFixture;
using testing::SchemaOrderFault;

pugi::xml_document Parse(const std::string &xml) {
  pugi::xml_document document;
  EXPECT_TRUE(document.load_buffer(xml.data(), xml.size())) << xml;
  return document;
}

std::string Text(const pugi::xml_node &node) {
  std::ostringstream out;
  node.print(out, "", pugi::format_raw);
  return out.str();
}

const ChartWriteContext kPlain{{"c:", "a:"}, {}};

TEST(ChartReaderWriterTest, WritingWhatWasReadChangesNothing) {
  for (const char *fixture :
       {"date_axis_line.xml", "category_axis_line.xml", "secondary_axis_line.xml", "pie.xml"}) {
    pugi::xml_document document = Parse(ReadChartFixture(fixture));
    const std::string before = Text(document);
    WriteChart(ReadChart(document.document_element()), document.document_element(), kPlain);
    EXPECT_EQ(Text(document), before) << fixture;
  }
}

TEST(ChartReaderWriterTest, ReadsTheFormatsTheTemplateStates) {
  const pugi::xml_document document = Parse(ReadChartFixture("date_axis_line.xml"));
  const ChartModel model = ReadChart(document.document_element());
  ASSERT_EQ(model.groups.size(), 1u);
  EXPECT_EQ(model.groups[0].type, ChartType::Line);
  EXPECT_EQ(model.groups[0].grouping, Grouping::Standard);
  EXPECT_EQ(model.groups[0].show_markers, true);
  const Series &first = model.groups[0].series[0];
  EXPECT_EQ(first.format.line->color, (Rgb{0x1F, 0x4E, 0x79}));
  EXPECT_DOUBLE_EQ(*first.format.line->width, 1.5); // 19050 EMU
  EXPECT_EQ(first.marker->symbol, MarkerSymbol::Circle);
  EXPECT_EQ(first.marker->size, 4);
  EXPECT_EQ(first.marker->format.fill, (Fill{FillKind::Solid, {0xC0, 0, 0}, 0}));
  EXPECT_EQ(model.title->font->size, 14);
  EXPECT_EQ(model.title->font->bold, true);
  const Axis *x = AxesOf(model, AxisGroup::Primary).category;
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->kind, AxisKind::Date);
  EXPECT_EQ(x->number_format, (NumberFormat{"yyyy", false}));
  EXPECT_EQ(x->crossing, (AxisCrossing{CrossingKind::AutoZero, 0}));
}

// The chart parts of templates written by other programs (XlsxWriter, LibreOffice, openpyxl).
std::vector<std::pair<std::string, std::string>> ForeignChartParts() {
  std::vector<std::pair<std::string, std::string>> parts;
  for (const char *package : {"xlsx/template.xltx", "xlsx/template_styled.xltx",
                              "cli/lo_template.xlsx", "cli/openpyxl_scatter_template.xlsx"}) {
    const std::string path = core_testing::Fixture(package);
    for (const std::string &name : core_testing::EntryNames(path)) {
      if (name.rfind("xl/charts/chart", 0) != 0) continue;
      parts.emplace_back(std::string(package) + ":" + name,
                         core_testing::ReadRawEntry(path, name)->data);
    }
  }
  return parts;
}

// Changing the first series' values and the first value axis' minimum changes those two
// elements and nothing else: the expected part is the original edited by hand here.
TEST(ChartReaderWriterTest, ForeignTemplatesKeepAllButWhatWasChanged) {
  const auto parts = ForeignChartParts();
  ASSERT_GE(parts.size(), 5u);
  for (const auto &[label, xml] : parts) {
    SCOPED_TRACE(label);
    pugi::xml_document document = Parse(xml);
    const pugi::xml_node root = document.document_element();
    // openpyxl writes the chart namespace as the default one.
    const std::string c = std::string(root.name()) == "c:chartSpace" ? "c:" : "";
    const ChartWriteContext context{{c, "a:"}, {}};
    const std::string before = Text(document);
    ChartModel model = ReadChart(root);
    WriteChart(model, root, context);
    EXPECT_EQ(Text(document), before) << "written back unchanged";

    ASSERT_GT(model.SeriesCount(), 0u);
    model.SeriesAt(0).values = {"'EX1'!$B$2:$B$9", false};
    Axis *value_axis = nullptr; // none in a pie
    for (Axis &axis : model.axes) {
      if (!value_axis && axis.kind == AxisKind::Value) value_axis = &axis;
    }
    if (value_axis) value_axis->minimum = 3.5;
    WriteChart(model, root, context);

    pugi::xml_document expected = Parse(xml);
    pugi::xml_node values =
        expected
            .select_node(
                ("(//" + c + "ser)[1]/" + c + "val | (//" + c + "ser)[1]/" + c + "yVal").c_str())
            .node();
    ASSERT_TRUE(values);
    values.remove_children();
    values.append_child((c + "numRef").c_str())
        .append_child((c + "f").c_str())
        .text()
        .set("'EX1'!$B$2:$B$9");
    if (value_axis) {
      pugi::xml_node scaling =
          expected.select_node(("(//" + c + "plotArea/" + c + "valAx)[1]/" + c + "scaling").c_str())
              .node();
      ASSERT_TRUE(scaling);
      pugi::xml_node minimum = scaling.child((c + "min").c_str());
      if (!minimum) {
        const pugi::xml_node extensions = scaling.child((c + "extLst").c_str());
        minimum = extensions ? scaling.insert_child_before((c + "min").c_str(), extensions)
                             : scaling.append_child((c + "min").c_str());
      }
      minimum.remove_attribute("val");
      minimum.append_attribute("val") = "3.5";
    }
    EXPECT_EQ(Text(document), Text(expected));
    if (!c.empty()) { // the checker reads "c:" names
      EXPECT_EQ(SchemaOrderFault(document), "");
    }
  }
}

// A template with what the model does not hold: a layout, data labels, an effect, an extension,
// a theme colour, markup compatibility.
constexpr const char *kRichTemplate =
    R"(<c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" )"
    R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" )"
    R"(xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006">)"
    R"(<mc:AlternateContent><mc:Choice Requires="c14"/><mc:Fallback><c:style val="2"/></mc:Fallback></mc:AlternateContent>)"
    R"(<c:chart><c:plotArea><c:layout><c:manualLayout><c:x val="0.1"/></c:manualLayout></c:layout>)"
    R"(<c:lineChart><c:grouping val="standard"/><c:ser><c:idx val="0"/><c:order val="0"/>)"
    R"(<c:spPr><a:ln w="12700"><a:solidFill><a:schemeClr val="accent1"/></a:solidFill></a:ln><a:effectLst><a:glow rad="1"/></a:effectLst></c:spPr>)"
    R"(<c:dLbls><c:showVal val="1"/></c:dLbls><c:val><c:numRef><c:f>S!$B$2:$B$3</c:f></c:numRef></c:val></c:ser>)"
    R"(<c:axId val="1"/><c:axId val="2"/></c:lineChart>)"
    R"(<c:catAx><c:axId val="1"/><c:scaling><c:orientation val="minMax"/></c:scaling><c:delete val="0"/><c:axPos val="b"/><c:crossAx val="2"/><c:lblAlgn val="ctr"/><c:noMultiLvlLbl val="0"/></c:catAx>)"
    R"(<c:valAx><c:axId val="2"/><c:scaling><c:orientation val="minMax"/></c:scaling><c:delete val="0"/><c:axPos val="l"/><c:crossAx val="1"/>)"
    R"(<c:extLst><c:ext uri="{X}"><keep/></c:ext></c:extLst></c:valAx></c:plotArea></c:chart></c:chartSpace>)";

TEST(ChartReaderWriterTest, AChangedModelKeepsWhatItDoesNotHoldVerbatim) {
  pugi::xml_document document = Parse(kRichTemplate);
  const pugi::xml_node root = document.document_element();
  const auto kept = [&] {
    std::vector<std::string> texts;
    for (const char *xpath :
         {"/c:chartSpace/mc:AlternateContent", "//c:plotArea/c:layout", "//a:effectLst",
          "//c:ser/c:dLbls", "//c:valAx/c:extLst", "//a:schemeClr"}) {
      texts.push_back(Text(document.select_node(xpath).node()));
    }
    return texts;
  };
  const auto before = kept();
  ChartModel model = ReadChart(root);
  Series &series = model.groups[0].series[0];
  series.values.formula = "'EX1'!$B$2:$B$9";
  series.format.line->width = 2.25; // the theme colour stays: the model does not hold it
  series.categories = {"'EX1'!$A$2:$A$9", false};
  Axis &y = *AxesOf(model, AxisGroup::Primary).value;
  y.minimum = 3.5;
  y.number_format = NumberFormat{"0.00", false};
  Axis &x = *AxesOf(model, AxisGroup::Primary).category;
  x.kind = AxisKind::Date; // a date axis holds no text axis' label settings
  model.title = Title{"标题", "", Font{"SimSun", 12, true, {}, Rgb{0xFF, 0, 0}}, {}, false, {}};
  model.legend = Legend{LegendPosition::Bottom, false, {}, {}};
  WriteChart(model, root, kPlain);

  EXPECT_EQ(kept(), before);
  EXPECT_EQ(SchemaOrderFault(document), "");
  EXPECT_EQ(ReadChart(root), model);
  EXPECT_FALSE(document.select_node("//c:dateAx/c:lblAlgn"));
  EXPECT_EQ(std::string(document.select_node("//c:ser/c:spPr/a:ln").node().attribute("w").value()),
            "28575");
}

// Everything the model holds, on a chart of two groups.
ChartModel FullModel() {
  ChartModel model;
  model.date1904 = true;
  model.rounded_corners = false;
  model.title = Title{"Line 1\nLine 2",
                      "",
                      Font{"Arial", 10.5, true, false, Rgb{1, 2, 3}},
                      -45,
                      false,
                      ShapeFormat{Fill{FillKind::None, {}, 0}, {}}};
  model.auto_title_deleted = false;
  model.plot_visible_only = true;
  model.chart_area = {Fill{FillKind::Solid, {0xFF, 0xFF, 0xF0}, 0.5},
                      LineFormat{false, Rgb{0, 0, 0}, 0.75, LineDash::Dash}};
  model.plot_area = {Fill{FillKind::Solid, {0xEE, 0xEE, 0xEE}, 0}, LineFormat{true, {}, {}, {}}};
  model.text_font = Font{"宋体", 9, {}, {}, {}};
  model.legend = Legend{LegendPosition::Top, true, Font{{}, 8, {}, true, {}},
                        ShapeFormat{{}, LineFormat{false, Rgb{9, 9, 9}, 1, {}}}};

  ChartGroup line;
  line.type = ChartType::Line;
  line.grouping = Grouping::Standard;
  line.vary_colors = false;
  line.show_markers = true;
  line.axis_ids = {10, 20};
  Series s1;
  s1.index = 0;
  s1.order = 0;
  s1.name_reference = "'EX1'!$B$1";
  s1.categories = {"'EX1'!$A$2:$A$9", false};
  s1.values = {"'EX1'!$B$2:$B$9", false};
  s1.format.line = LineFormat{false, Rgb{0x1F, 0x4E, 0x79}, 1.5, LineDash::SystemDot};
  s1.marker =
      Marker{MarkerSymbol::Triangle, 7,
             ShapeFormat{Fill{FillKind::Solid, {0xC0, 0, 0}, 0}, LineFormat{true, {}, {}, {}}}};
  s1.smooth = false;
  line.series.push_back(s1);

  ChartGroup bars;
  bars.type = ChartType::Bar;
  bars.bar_direction = BarDirection::Column;
  bars.grouping = Grouping::Stacked;
  bars.gap_width = 150;
  bars.overlap = 100;
  bars.axis_ids = {30, 40};
  Series s2;
  s2.index = 1;
  s2.order = 1;
  s2.name = "柱";
  s2.values = {"'EX1'!$C$2:$C$9", false};
  s2.categories = {"'EX1'!$A$2:$A$9", true};
  s2.format.fill = Fill{FillKind::Solid, {0x70, 0xAD, 0x47}, 0};
  bars.series.push_back(s2);
  model.groups = {line, bars};

  Axis x;
  x.id = 10;
  x.kind = AxisKind::Date;
  x.position = AxisPosition::Bottom;
  x.cross_axis_id = 20;
  x.minimum = 36892;
  x.maximum = 37257;
  x.major_unit = 2;
  x.minor_unit = 1;
  x.base_time_unit = TimeUnit::Days;
  x.major_time_unit = TimeUnit::Months;
  x.minor_time_unit = TimeUnit::Days;
  x.automatic_kind = false;
  x.crossing = AxisCrossing{CrossingKind::AutoZero, 0};
  x.number_format = NumberFormat{"yyyy-mm", false};
  x.major_tick_mark = TickMark::Outside;
  x.minor_tick_mark = TickMark::None;
  x.tick_label_position = TickLabelPosition::Low;
  x.major_gridlines = Gridlines{LineFormat{false, Rgb{0xD9, 0xD9, 0xD9}, 0.5, LineDash::Dot}};
  x.title = Title{"日期", "", Font{{}, 10, false, {}, {}}, {}, false, {}};
  x.format.line = LineFormat{false, Rgb{0x40, 0x40, 0x40}, 1, {}};
  x.tick_font = Font{"Arial", 9, {}, {}, Rgb{0x59, 0x59, 0x59}};
  x.tick_label_rotation = -45;
  Axis y;
  y.id = 20;
  y.kind = AxisKind::Value;
  y.position = AxisPosition::Left;
  y.cross_axis_id = 10;
  y.minimum = -5;
  y.maximum = 105.5;
  y.log_base = 10;
  y.reversed = true;
  y.crossing = AxisCrossing{CrossingKind::At, 3.5};
  y.cross_between = CrossBetween::Between;
  y.display_units = DisplayUnits{DisplayUnit::Custom, 250, true};
  y.minor_gridlines = Gridlines{std::nullopt};
  y.title = Title{"测值", "", {}, -90, false, {}};
  Axis x2 = x;
  x2.id = 30;
  x2.kind = AxisKind::Category;
  x2.deleted = true;
  x2.cross_axis_id = 40;
  x2.base_time_unit = x2.major_time_unit = x2.minor_time_unit = std::nullopt;
  x2.major_unit = x2.minor_unit = std::nullopt;
  x2.automatic_kind = std::nullopt;
  x2.title.reset();
  Axis y2;
  y2.id = 40;
  y2.position = AxisPosition::Right;
  y2.cross_axis_id = 30;
  y2.crossing = AxisCrossing{CrossingKind::Maximum, 0};
  y2.display_units = DisplayUnits{DisplayUnit::Thousands, 1, false};
  model.axes = {x, y, x2, y2};
  return model;
}

TEST(ChartReaderWriterTest, AModelWithoutTemplateIsWrittenWholeInSchemaOrder) {
  const ChartModel model = FullModel();
  const pugi::xml_document document = Parse(WriteChartPart(model));
  EXPECT_EQ(SchemaOrderFault(document), "");
  EXPECT_EQ(ReadChart(document.document_element()), model);
  // The second group is plotted after the first: the order of the groups is the plot order.
  EXPECT_TRUE(document.select_node("//c:lineChart/following-sibling::c:barChart"));
}

// A chart read from a legacy file has no template part: its part is written from the model.
TEST(ChartReaderWriterTest, APartMadeFromAModelAloneReadsBackAsThatModel) {
  const ChartPart part(FullModel(), "xl/charts/chart1.xml");
  EXPECT_EQ(part.Model(), FullModel());
  EXPECT_EQ(ChartPart(part.ToXml(), "xl/charts/chart1.xml").Model(), FullModel());
}

TEST(ChartReaderWriterTest, UnsettingWhatTheTemplateStatesRemovesIt) {
  ChartModel model = FullModel();
  pugi::xml_document document = Parse(WriteChartPart(model));
  const pugi::xml_node root = document.document_element();
  model.legend.reset();
  model.title.reset();
  model.groups.pop_back();
  model.axes.resize(2);
  model.axes[0].major_gridlines.reset();
  model.axes[0].number_format.reset();
  model.axes[1].display_units.reset();
  model.axes[1].crossing.reset();
  model.groups[0].series[0].marker.reset();
  model.groups[0].series[0].format = {};
  model.chart_area.line.reset();
  WriteChart(model, root, kPlain);
  EXPECT_EQ(SchemaOrderFault(document), "");
  EXPECT_EQ(ReadChart(root), model);
  for (const char *gone : {"//c:legend", "//c:chart/c:title", "//c:barChart", "//c:dispUnits",
                           "//c:dateAx/c:majorGridlines", "//c:ser/c:marker", "//c:ser/c:spPr/*",
                           "/c:chartSpace/c:spPr/a:ln", "//c:valAx/c:crossesAt"}) {
    EXPECT_FALSE(document.select_node(gone)) << gone;
  }
  EXPECT_EQ(document
                .select_nodes("//c:plotArea/*[self::c:catAx or self::c:valAx or "
                              "self::c:dateAx]")
                .size(),
            2u);
}

// A chart area's fill as a template states it: DrawingML's a:alpha is the opacity in 1/100000ths,
// the model's transparency its complement (a fill 30 % transparent has alpha 70000).
TEST(ChartReaderWriterTest, ASemiTransparentFillIsReadAndWrittenAsTheFileStatesIt) {
  struct Case {
    const char *alpha;
    double transparency;
  };
  for (const Case &c : {Case{"70000", 0.3}, Case{"25000", 0.75}, Case{"100000", 0}, Case{"0", 1},
                        Case{nullptr, 0}}) {
    const std::string alpha = c.alpha ? std::string(R"(<a:alpha val=")") + c.alpha + R"("/>)" : "";
    const std::string xml =
        R"(<c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" )"
        R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><c:chart><c:plotArea/>)"
        R"(</c:chart><c:spPr><a:solidFill><a:srgbClr val="4F81BD">)" +
        alpha + R"(</a:srgbClr></a:solidFill></c:spPr></c:chartSpace>)";
    const pugi::xml_document document = Parse(xml);
    const ChartModel model = ReadChart(document.document_element());
    ASSERT_TRUE(model.chart_area.fill) << xml;
    EXPECT_EQ(model.chart_area.fill->color, (Rgb{0x4F, 0x81, 0xBD}));
    EXPECT_NEAR(model.chart_area.fill->transparency, c.transparency, 1e-9) << xml;
  }
  // A model's fill written into a part of its own: 30 % transparent is alpha 70000.
  ChartModel model = FullModel();
  model.chart_area.fill = Fill{FillKind::Solid, {0x4F, 0x81, 0xBD}, 0.3};
  const pugi::xml_document written = Parse(WriteChartPart(model));
  EXPECT_EQ(std::string(written.select_node("/c:chartSpace/c:spPr/a:solidFill/a:srgbClr/a:alpha")
                            .node()
                            .attribute("val")
                            .value()),
            "70000");
}

} // namespace
} // namespace trevallo::workbook::drawingml
