#include "workbook/biff/chart_xml_writer.h"

#include <cmath>
#include <cstdio>

#include "workbook/xml/xml_text.h"

namespace trevallo::workbook {

namespace {

using namespace legacy;

constexpr const char *kCategoryAxisId = "60010001";
constexpr const char *kValueAxisId = "60010002";

std::string Hex(const Rgb &colour) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", colour.r, colour.g, colour.b);
  return text;
}

std::string SolidFill(const Rgb &colour) {
  return "<a:solidFill><a:srgbClr val=\"" + Hex(colour) + "\"/></a:solidFill>";
}

// Excel's weights in EMU: hairline ¼ pt, narrow 1 pt, medium 2 pt, wide 3 pt.
long long WidthEmu(LineWeight weight) {
  switch (weight) {
  case LineWeight::Hairline: return 3175;
  case LineWeight::Narrow: return 12700;
  case LineWeight::Medium: return 25400;
  case LineWeight::Wide: return 38100;
  }
  return 12700;
}

std::string LineXml(const Line &line) {
  if (line.pattern == LinePattern::None) return "<a:ln><a:noFill/></a:ln>";
  std::string xml = "<a:ln w=\"" + std::to_string(WidthEmu(line.weight)) + "\">";
  xml += SolidFill(line.colour);
  const char *dash = nullptr;
  switch (line.pattern) {
  case LinePattern::Dash: dash = "dash"; break;
  case LinePattern::Dot: dash = "sysDot"; break;
  case LinePattern::DashDot: dash = "dashDot"; break;
  case LinePattern::DashDotDot: dash = "sysDashDotDot"; break;
  default: break;
  }
  if (dash) xml += std::string("<a:prstDash val=\"") + dash + "\"/>";
  return xml + "</a:ln>";
}

std::string FillXml(const Fill &fill) {
  return fill.none ? std::string("<a:noFill/>") : SolidFill(fill.colour);
}

// c:spPr of a fill and a line, either automatic (left out); empty when both are.
std::string ShapeXml(const std::optional<Fill> &fill, const std::optional<Line> &line) {
  if (!fill && !line) return "";
  std::string xml = "<c:spPr>";
  if (fill) xml += FillXml(*fill);
  if (line) xml += LineXml(*line);
  return xml + "</c:spPr>";
}

// a:defRPr / a:rPr attributes and children of a text's look.
std::string RunProperties(const char *element, const TextLook &look) {
  std::string xml = std::string("<a:") + element + " lang=\"en-US\"";
  std::string children;
  std::optional<Rgb> colour = look.colour;
  if (look.font) {
    const Font &font = *look.font;
    xml += " sz=\"" + std::to_string(std::lround(font.size_points * 100)) + "\"";
    xml += std::string(" b=\"") + (font.bold ? "1" : "0") + "\"";
    xml += std::string(" i=\"") + (font.italic ? "1" : "0") + "\"";
    if (font.underline) xml += " u=\"sng\"";
    if (font.strike) xml += " strike=\"sngStrike\"";
    if (!colour) colour = font.colour;
  }
  if (colour) children += SolidFill(*colour);
  if (look.font && !look.font->name.empty()) {
    const std::string face = Escaped(look.font->name);
    children += "<a:latin typeface=\"" + face + "\"/><a:ea typeface=\"" + face +
                "\"/><a:cs typeface=\"" + face + "\"/>";
  }
  if (children.empty()) return xml + "/>";
  return xml + ">" + children + "</a:" + element + ">";
}

std::string BodyXml(int rotation) {
  if (rotation == 0) return "<a:bodyPr/>";
  return "<a:bodyPr rot=\"" + std::to_string(-rotation * 60000) + "\" vert=\"horz\"/>";
}

// c:txPr of labels in `look`; empty when nothing is set.
std::string TextPropertiesXml(const TextLook &look) {
  if (!look.font && !look.colour && look.rotation == 0) return "";
  return "<c:txPr>" + BodyXml(look.rotation) + "<a:lstStyle/><a:p><a:pPr>" +
         RunProperties("defRPr", look) + "</a:pPr><a:endParaRPr lang=\"en-US\"/></a:p></c:txPr>";
}

std::string TitleXml(const Title &title) {
  std::string xml = "<c:title><c:tx><c:rich>" + BodyXml(title.look.rotation) + "<a:lstStyle/>";
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = title.text.find('\n', start);
    std::string line = title.text.substr(start, end == std::string::npos ? end : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    xml += "<a:p><a:pPr>" + RunProperties("defRPr", title.look) + "</a:pPr>";
    if (!line.empty()) {
      xml += "<a:r>" + RunProperties("rPr", title.look) + "<a:t>" + Escaped(line) + "</a:t></a:r>";
    }
    xml += "</a:p>";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return xml + "</c:rich></c:tx><c:overlay val=\"0\"/></c:title>";
}

const char *SymbolName(MarkerSymbol symbol) {
  switch (symbol) {
  case MarkerSymbol::None: return "none";
  case MarkerSymbol::Square: return "square";
  case MarkerSymbol::Diamond: return "diamond";
  case MarkerSymbol::Triangle: return "triangle";
  case MarkerSymbol::X: return "x";
  case MarkerSymbol::Star: return "star";
  case MarkerSymbol::Dash: return "dash";
  case MarkerSymbol::Circle: return "circle";
  case MarkerSymbol::Plus: return "plus";
  }
  return "none";
}

std::string MarkerXml(const Marker &marker) {
  std::string xml = std::string("<c:marker><c:symbol val=\"") + SymbolName(marker.symbol) + "\"/>";
  if (marker.symbol == MarkerSymbol::None) return xml + "</c:marker>";
  xml += "<c:size val=\"" + std::to_string(std::lround(marker.size_points)) + "\"/><c:spPr>";
  xml += marker.fill ? SolidFill(*marker.fill) : "<a:noFill/>";
  xml += marker.border ? "<a:ln w=\"9525\">" + SolidFill(*marker.border) + "</a:ln>"
                       : std::string("<a:ln><a:noFill/></a:ln>");
  return xml + "</c:spPr></c:marker>";
}

bool HasMarkers(ChartKind kind) { return kind == ChartKind::Line || kind == ChartKind::Scatter; }

std::string SeriesXml(const Chart &chart) {
  const SeriesFormat &format = chart.first_series;
  std::string xml = "<c:ser><c:idx val=\"0\"/><c:order val=\"0\"/>";
  // Lines and scatter lines have no fill; a filled kind's outline is its line.
  const bool lines_only = chart.kind == ChartKind::Line || chart.kind == ChartKind::Scatter;
  xml += ShapeXml(lines_only ? std::nullopt : format.fill, format.line);
  if (HasMarkers(chart.kind) && format.marker) xml += MarkerXml(*format.marker);
  if (chart.kind == ChartKind::Column || chart.kind == ChartKind::Bar) {
    xml += "<c:invertIfNegative val=\"0\"/>";
  }
  if (chart.kind == ChartKind::Line || chart.kind == ChartKind::Scatter) {
    xml += std::string("<c:smooth val=\"") + (format.smooth ? "1" : "0") + "\"/>";
  }
  return xml + "</c:ser>";
}

const char *GroupingName(Grouping grouping, bool bars) {
  switch (grouping) {
  case Grouping::Stacked: return "stacked";
  case Grouping::PercentStacked: return "percentStacked";
  case Grouping::Standard: return bars ? "clustered" : "standard";
  }
  return "standard";
}

std::string AxisIds() {
  return std::string("<c:axId val=\"") + kCategoryAxisId + "\"/><c:axId val=\"" + kValueAxisId +
         "\"/>";
}

std::string GroupXml(const Chart &chart) {
  const std::string vary =
      std::string("<c:varyColors val=\"") + (chart.vary_colours ? "1" : "0") + "\"/>";
  switch (chart.kind) {
  case ChartKind::Line: {
    // Without a marker of its own, the line keeps the automatic markers a BIFF line chart shows.
    return std::string("<c:lineChart><c:grouping val=\"") +
           GroupingName(chart.grouping, false) + "\"/>" + vary + SeriesXml(chart) +
           "<c:marker val=\"1\"/>" + AxisIds() + "</c:lineChart>";
  }
  case ChartKind::Area:
    return std::string("<c:areaChart><c:grouping val=\"") + GroupingName(chart.grouping, false) +
           "\"/>" + vary + SeriesXml(chart) + AxisIds() + "</c:areaChart>";
  case ChartKind::Column:
  case ChartKind::Bar: {
    const int overlap = chart.grouping == Grouping::Standard ? chart.overlap : 100;
    return std::string("<c:barChart><c:barDir val=\"") +
           (chart.kind == ChartKind::Bar ? "bar" : "col") + "\"/><c:grouping val=\"" +
           GroupingName(chart.grouping, true) + "\"/>" + vary + SeriesXml(chart) +
           "<c:gapWidth val=\"" + std::to_string(chart.gap_width) + "\"/><c:overlap val=\"" +
           std::to_string(overlap) + "\"/>" + AxisIds() + "</c:barChart>";
  }
  case ChartKind::Scatter: {
    const bool lines = !chart.first_series.line ||
                       chart.first_series.line->pattern != LinePattern::None;
    const bool markers =
        !chart.first_series.marker || chart.first_series.marker->symbol != MarkerSymbol::None;
    const char *style = lines && markers ? "lineMarker" : lines ? "line" : "marker";
    return std::string("<c:scatterChart><c:scatterStyle val=\"") + style + "\"/>" + vary +
           SeriesXml(chart) + AxisIds() + "</c:scatterChart>";
  }
  case ChartKind::Pie:
    return "<c:pieChart><c:varyColors val=\"1\"/>" + SeriesXml(chart) +
           "<c:firstSliceAng val=\"0\"/></c:pieChart>";
  }
  return "";
}

const char *TickMarkName(TickMark mark) {
  switch (mark) {
  case TickMark::None: return "none";
  case TickMark::Inside: return "in";
  case TickMark::Outside: return "out";
  case TickMark::Cross: return "cross";
  }
  return "out";
}

const char *TickLabelName(TickLabelPosition position) {
  switch (position) {
  case TickLabelPosition::None: return "none";
  case TickLabelPosition::Low: return "low";
  case TickLabelPosition::High: return "high";
  case TickLabelPosition::NextTo: return "nextTo";
  }
  return "nextTo";
}

std::string GridlinesXml(const char *element, const std::optional<Line> &line) {
  std::string xml = std::string("<c:") + element;
  if (!line) return xml + "/>";
  return xml + "><c:spPr>" + LineXml(*line) + "</c:spPr></c:" + element + ">";
}

enum class AxisKind { Category, Date, Value };

std::string AxisXml(const Axis &axis, AxisKind kind, const char *id, const char *cross_id,
                    const char *position, bool between) {
  const char *element = kind == AxisKind::Category ? "catAx"
                        : kind == AxisKind::Date   ? "dateAx"
                                                   : "valAx";
  std::string xml = std::string("<c:") + element + "><c:axId val=\"" + id +
                    "\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling><c:delete "
                    "val=\"0\"/><c:axPos val=\"" +
                    position + "\"/>";
  if (axis.major_gridlines) xml += GridlinesXml("majorGridlines", axis.major_gridline_format);
  if (axis.minor_gridlines) xml += GridlinesXml("minorGridlines", axis.minor_gridline_format);
  if (axis.title) xml += TitleXml(*axis.title);
  if (!axis.number_format.empty()) {
    xml += "<c:numFmt formatCode=\"" + Escaped(axis.number_format) + "\" sourceLinked=\"0\"/>";
  }
  xml += std::string("<c:majorTickMark val=\"") + TickMarkName(axis.major_tick) +
         "\"/><c:minorTickMark val=\"" + TickMarkName(axis.minor_tick) +
         "\"/><c:tickLblPos val=\"" + TickLabelName(axis.labels) + "\"/>";
  if (axis.axis_line_hidden) {
    xml += "<c:spPr><a:ln><a:noFill/></a:ln></c:spPr>";
  } else if (axis.axis_line) {
    xml += "<c:spPr>" + LineXml(*axis.axis_line) + "</c:spPr>";
  }
  xml += TextPropertiesXml(axis.label_look);
  xml += std::string("<c:crossAx val=\"") + cross_id + "\"/><c:crosses val=\"autoZero\"/>";
  switch (kind) {
  case AxisKind::Category:
    xml += "<c:auto val=\"1\"/><c:lblAlgn val=\"ctr\"/><c:lblOffset val=\"100\"/>"
           "<c:noMultiLvlLbl val=\"0\"/>";
    break;
  case AxisKind::Date: xml += "<c:auto val=\"1\"/><c:lblOffset val=\"100\"/>"; break;
  case AxisKind::Value:
    xml += std::string("<c:crossBetween val=\"") + (between ? "between" : "midCat") + "\"/>";
    break;
  }
  return xml + "</c:" + element + ">";
}

std::string AxesXml(const Chart &chart) {
  if (chart.kind == ChartKind::Pie) return "";
  const bool bars = chart.kind == ChartKind::Bar;
  const AxisKind category_kind = chart.kind == ChartKind::Scatter ? AxisKind::Value
                                 : chart.category_axis.date_axis ? AxisKind::Date
                                                                 : AxisKind::Category;
  // The value axis says where the category axis crosses it, and whether points sit between the
  // category ticks: the category axis' own CATSERRANGE setting.
  std::string xml = AxisXml(chart.category_axis, category_kind, kCategoryAxisId, kValueAxisId,
                            bars ? "l" : "b", false);
  xml += AxisXml(chart.value_axis, AxisKind::Value, kValueAxisId, kCategoryAxisId,
                 bars ? "b" : "l", chart.category_axis.between_categories);
  return xml;
}

const char *LegendName(LegendPosition position) {
  switch (position) {
  case LegendPosition::Bottom: return "b";
  case LegendPosition::Corner: return "tr";
  case LegendPosition::Top: return "t";
  case LegendPosition::Right: return "r";
  case LegendPosition::Left: return "l";
  }
  return "r";
}

} // namespace

std::string LegacyChartXml(const Chart &chart) {
  std::string xml = kXmlDeclaration;
  xml += "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
         "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
         "<c:lang val=\"en-US\"/><c:roundedCorners val=\"0\"/><c:chart>";
  if (chart.title) {
    xml += TitleXml(*chart.title) + "<c:autoTitleDeleted val=\"0\"/>";
  } else {
    xml += "<c:autoTitleDeleted val=\"1\"/>";
  }
  xml += "<c:plotArea><c:layout/>" + GroupXml(chart) + AxesXml(chart);
  if (chart.has_plot_area_frame) {
    xml += ShapeXml(chart.plot_area.fill, chart.plot_area.line);
  } else {
    // Without a frame of its own, a BIFF plot area is transparent and has no border.
    xml += "<c:spPr><a:noFill/><a:ln><a:noFill/></a:ln></c:spPr>";
  }
  xml += "</c:plotArea>";
  if (chart.legend) {
    xml += std::string("<c:legend><c:legendPos val=\"") + LegendName(*chart.legend) +
           "\"/><c:overlay val=\"0\"/></c:legend>";
  }
  xml += "<c:plotVisOnly val=\"1\"/><c:dispBlanksAs val=\"gap\"/></c:chart>";
  xml += ShapeXml(chart.chart_area.fill, chart.chart_area.line);
  return xml + "</c:chartSpace>";
}

} // namespace trevallo::workbook
