#include "workbook/biff/chart_xml_writer.h"

#include <cmath>
#include <cstdio>

#include "workbook/xml/xml_text.h"

namespace trevallo::workbook {

namespace {

using namespace chart;

std::string Hex(const Rgb &colour) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", colour.red, colour.green, colour.blue);
  return text;
}

std::string Int(long long value) { return std::to_string(value); }

// Stated flags and choices, whether the model holds them plainly or as optionals.
bool Stated(bool) { return true; }
bool Stated(const std::optional<bool> &value) { return value.has_value(); }
bool ValueOf(bool value) { return value; }
bool ValueOf(const std::optional<bool> &value) { return value.value_or(false); }
LegendPosition PositionOf(LegendPosition position) { return position; }
LegendPosition PositionOf(const std::optional<LegendPosition> &position) {
  return position.value_or(LegendPosition::Right);
}

std::string Val(const char *element, const std::string &value) {
  return std::string("<c:") + element + " val=\"" + value + "\"/>";
}

std::string Flag(const char *element, bool value) { return Val(element, value ? "1" : "0"); }

std::string SolidFill(const Rgb &colour) {
  return "<a:solidFill><a:srgbClr val=\"" + Hex(colour) + "\"/></a:solidFill>";
}

constexpr double kEmuPerPoint = 12700;

const char *DashName(LineDash dash) {
  switch (dash) {
  case LineDash::Solid: return "solid";
  case LineDash::Dot: return "dot";
  case LineDash::Dash: return "dash";
  case LineDash::LongDash: return "lgDash";
  case LineDash::DashDot: return "dashDot";
  case LineDash::LongDashDot: return "lgDashDot";
  case LineDash::LongDashDotDot: return "lgDashDotDot";
  case LineDash::SystemDash: return "sysDash";
  case LineDash::SystemDot: return "sysDot";
  case LineDash::SystemDashDot: return "sysDashDot";
  case LineDash::SystemDashDotDot: return "sysDashDotDot";
  }
  return "solid";
}

std::string LineXml(const LineFormat &line) {
  if (line.none) return "<a:ln><a:noFill/></a:ln>";
  std::string xml = "<a:ln";
  if (line.width) xml += " w=\"" + Int(std::llround(*line.width * kEmuPerPoint)) + "\"";
  xml += ">";
  if (line.color) xml += SolidFill(*line.color);
  if (line.dash) xml += std::string("<a:prstDash val=\"") + DashName(*line.dash) + "\"/>";
  return xml + "</a:ln>";
}

std::string FillXml(const Fill &fill) {
  return fill.kind == FillKind::None ? std::string("<a:noFill/>") : SolidFill(fill.color);
}

// c:spPr of a shape format; empty when nothing of it is stated.
std::string ShapeXml(const ShapeFormat &format) {
  if (!format.fill && !format.line) return "";
  std::string xml = "<c:spPr>";
  if (format.fill) xml += FillXml(*format.fill);
  if (format.line) xml += LineXml(*format.line);
  return xml + "</c:spPr>";
}

std::string RunProperties(const char *element, const std::optional<Font> &font) {
  std::string xml = std::string("<a:") + element + " lang=\"en-US\"";
  if (!font) return xml + "/>";
  if (font->size) xml += " sz=\"" + Int(std::llround(*font->size * 100)) + "\"";
  if (font->bold) xml += std::string(" b=\"") + (*font->bold ? "1" : "0") + "\"";
  if (font->italic) xml += std::string(" i=\"") + (*font->italic ? "1" : "0") + "\"";
  std::string children;
  if (font->color) children += SolidFill(*font->color);
  if (font->name && !font->name->empty()) {
    const std::string face = Escaped(*font->name);
    children += "<a:latin typeface=\"" + face + "\"/><a:ea typeface=\"" + face +
                "\"/><a:cs typeface=\"" + face + "\"/>";
  }
  if (children.empty()) return xml + "/>";
  return xml + ">" + children + "</a:" + element + ">";
}

std::string BodyXml(const std::optional<double> &rotation) {
  if (!rotation || *rotation == 0) return "<a:bodyPr/>";
  return "<a:bodyPr rot=\"" + Int(std::llround(*rotation * 60000)) + "\" vert=\"horz\"/>";
}

// c:txPr of labels; empty when nothing is stated.
std::string TextPropertiesXml(const std::optional<Font> &font,
                              const std::optional<double> &rotation) {
  if (!font && !rotation) return "";
  return "<c:txPr>" + BodyXml(rotation) + "<a:lstStyle/><a:p><a:pPr>" +
         RunProperties("defRPr", font) + "</a:pPr><a:endParaRPr lang=\"en-US\"/></a:p></c:txPr>";
}

std::string TitleXml(const Title &title) {
  std::string xml = "<c:title><c:tx><c:rich>" + BodyXml(title.rotation) + "<a:lstStyle/>";
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = title.text.find('\n', start);
    std::string line = title.text.substr(start, end == std::string::npos ? end : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    xml += "<a:p><a:pPr>" + RunProperties("defRPr", title.font) + "</a:pPr>";
    if (!line.empty()) {
      xml += "<a:r>" + RunProperties("rPr", title.font) + "<a:t>" + Escaped(line) + "</a:t></a:r>";
    }
    xml += "</a:p>";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  xml += "</c:rich></c:tx>";
  if (Stated(title.overlay)) xml += Flag("overlay", ValueOf(title.overlay));
  return xml + ShapeXml(title.format) + "</c:title>";
}

const char *SymbolName(MarkerSymbol symbol) {
  switch (symbol) {
  case MarkerSymbol::None: return "none";
  case MarkerSymbol::Square: return "square";
  case MarkerSymbol::Diamond: return "diamond";
  case MarkerSymbol::Triangle: return "triangle";
  case MarkerSymbol::X: return "x";
  case MarkerSymbol::Star: return "star";
  case MarkerSymbol::Dot: return "dot";
  case MarkerSymbol::Dash: return "dash";
  case MarkerSymbol::Circle: return "circle";
  case MarkerSymbol::Plus: return "plus";
  case MarkerSymbol::Automatic: return "auto";
  }
  return "none";
}

std::string MarkerXml(const Marker &marker) {
  std::string xml = "<c:marker>";
  if (marker.symbol) xml += Val("symbol", SymbolName(*marker.symbol));
  if (marker.size) xml += Val("size", Int(*marker.size));
  return xml + ShapeXml(marker.format) + "</c:marker>";
}

std::string Reference(const char *element, const DataReference &reference) {
  if (reference.empty()) return "";
  return std::string("<c:") + element + "><c:" + (reference.text ? "strRef" : "numRef") + "><c:f>" +
         Escaped(reference.formula) + "</c:f></c:" + (reference.text ? "strRef" : "numRef") +
         "></c:" + element + ">";
}

std::string SeriesXml(const ChartGroup &group, const Series &series, std::size_t position) {
  std::string xml = "<c:ser>" + Val("idx", Int(series.index.value_or(position))) +
                    Val("order", Int(series.order.value_or(position)));
  if (!series.name_reference.empty()) {
    xml += "<c:tx><c:strRef><c:f>" + Escaped(series.name_reference) + "</c:f></c:strRef></c:tx>";
  } else if (!series.name.empty()) {
    xml += "<c:tx><c:v>" + Escaped(series.name) + "</c:v></c:tx>";
  }
  xml += ShapeXml(series.format);
  const bool markers = group.type == ChartType::Line || group.type == ChartType::Scatter;
  if (markers && series.marker) xml += MarkerXml(*series.marker);
  if (group.type == ChartType::Bar) xml += Flag("invertIfNegative", false);
  const bool xy = group.type == ChartType::Scatter || group.type == ChartType::Bubble;
  xml += Reference(xy ? "xVal" : "cat", series.categories);
  xml += Reference(xy ? "yVal" : "val", series.values);
  if (markers && series.smooth) xml += Flag("smooth", *series.smooth);
  return xml + "</c:ser>";
}

const char *GroupingName(Grouping grouping) {
  switch (grouping) {
  case Grouping::Standard: return "standard";
  case Grouping::Clustered: return "clustered";
  case Grouping::Stacked: return "stacked";
  case Grouping::PercentStacked: return "percentStacked";
  }
  return "standard";
}

const char *ScatterStyleName(ScatterStyle style) {
  switch (style) {
  case ScatterStyle::LineMarker: return "lineMarker";
  case ScatterStyle::Line: return "line";
  case ScatterStyle::Marker: return "marker";
  case ScatterStyle::Smooth: return "smooth";
  case ScatterStyle::SmoothMarker: return "smoothMarker";
  case ScatterStyle::None: return "none";
  }
  return "lineMarker";
}

std::string GroupXml(const ChartGroup &group) {
  const char *element = nullptr;
  switch (group.type) {
  case ChartType::Line: element = "lineChart"; break;
  case ChartType::Bar: element = "barChart"; break;
  case ChartType::Area: element = "areaChart"; break;
  case ChartType::Scatter: element = "scatterChart"; break;
  case ChartType::Pie: element = "pieChart"; break;
  default: return ""; // the legacy reader makes no other kind
  }
  std::string xml = std::string("<c:") + element + ">";
  if (group.type == ChartType::Bar) {
    xml += Val("barDir", group.bar_direction == BarDirection::Bar ? "bar" : "col");
  }
  if (group.type == ChartType::Scatter) {
    xml += Val("scatterStyle",
               ScatterStyleName(group.scatter_style.value_or(ScatterStyle::LineMarker)));
  }
  if (group.grouping && group.type != ChartType::Scatter && group.type != ChartType::Pie) {
    xml += Val("grouping", GroupingName(*group.grouping));
  }
  if (Stated(group.vary_colors)) xml += Flag("varyColors", ValueOf(group.vary_colors));
  for (std::size_t i = 0; i < group.series.size(); ++i)
    xml += SeriesXml(group, group.series[i], i);
  if (group.type == ChartType::Bar) {
    if (group.gap_width) xml += Val("gapWidth", Int(*group.gap_width));
    if (group.overlap) xml += Val("overlap", Int(*group.overlap));
  }
  if (group.type == ChartType::Line && group.show_markers) {
    xml += Flag("marker", *group.show_markers);
  }
  if (group.type == ChartType::Pie) xml += Val("firstSliceAng", "0");
  for (std::uint32_t id : group.axis_ids)
    xml += Val("axId", Int(id));
  return xml + "</c:" + element + ">";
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

const char *PositionName(AxisPosition position) {
  switch (position) {
  case AxisPosition::Bottom: return "b";
  case AxisPosition::Left: return "l";
  case AxisPosition::Right: return "r";
  case AxisPosition::Top: return "t";
  }
  return "b";
}

std::string GridlinesXml(const char *element, const Gridlines &gridlines) {
  if (!gridlines.line) return std::string("<c:") + element + "/>";
  return std::string("<c:") + element + "><c:spPr>" + LineXml(*gridlines.line) +
         "</c:spPr></c:" + element + ">";
}

std::string CrossingXml(const AxisCrossing &crossing) {
  switch (crossing.kind) {
  case CrossingKind::AutoZero: return Val("crosses", "autoZero");
  case CrossingKind::Minimum: return Val("crosses", "min");
  case CrossingKind::Maximum: return Val("crosses", "max");
  case CrossingKind::At: {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", crossing.at);
    return Val("crossesAt", text);
  }
  }
  return Val("crosses", "autoZero");
}

std::string CrossingXml(const std::optional<AxisCrossing> &crossing) {
  return crossing ? CrossingXml(*crossing) : Val("crosses", "autoZero");
}

std::string AxisXml(const Axis &axis) {
  const char *element = axis.kind == AxisKind::Category ? "catAx"
                        : axis.kind == AxisKind::Date   ? "dateAx"
                        : axis.kind == AxisKind::Series ? "serAx"
                                                        : "valAx";
  std::string xml = std::string("<c:") + element + ">" + Val("axId", Int(axis.id)) +
                    "<c:scaling><c:orientation val=\"" + (axis.reversed ? "maxMin" : "minMax") +
                    "\"/></c:scaling>" + Flag("delete", axis.deleted) +
                    Val("axPos", PositionName(axis.position));
  if (axis.major_gridlines) xml += GridlinesXml("majorGridlines", *axis.major_gridlines);
  if (axis.minor_gridlines) xml += GridlinesXml("minorGridlines", *axis.minor_gridlines);
  if (axis.title) xml += TitleXml(*axis.title);
  if (axis.number_format) {
    xml += "<c:numFmt formatCode=\"" + Escaped(axis.number_format->code) + "\" sourceLinked=\"" +
           (axis.number_format->source_linked ? "1" : "0") + "\"/>";
  }
  if (axis.major_tick_mark) xml += Val("majorTickMark", TickMarkName(*axis.major_tick_mark));
  if (axis.minor_tick_mark) xml += Val("minorTickMark", TickMarkName(*axis.minor_tick_mark));
  if (axis.tick_label_position) {
    xml += Val("tickLblPos", TickLabelName(*axis.tick_label_position));
  }
  xml += ShapeXml(axis.format);
  xml += TextPropertiesXml(axis.tick_font, axis.tick_label_rotation);
  xml += Val("crossAx", Int(axis.cross_axis_id)) + CrossingXml(axis.crossing);
  switch (axis.kind) {
  case AxisKind::Category:
    xml += Flag("auto", axis.automatic_kind.value_or(true)) + Val("lblAlgn", "ctr") +
           Val("lblOffset", "100") + Flag("noMultiLvlLbl", false);
    break;
  case AxisKind::Date:
    xml += Flag("auto", axis.automatic_kind.value_or(true)) + Val("lblOffset", "100");
    break;
  case AxisKind::Value:
    if (axis.cross_between) {
      xml +=
          Val("crossBetween", *axis.cross_between == CrossBetween::Between ? "between" : "midCat");
    }
    break;
  case AxisKind::Series: break;
  }
  return xml + "</c:" + element + ">";
}

const char *LegendName(LegendPosition position) {
  switch (position) {
  case LegendPosition::Bottom: return "b";
  case LegendPosition::TopRight: return "tr";
  case LegendPosition::Top: return "t";
  case LegendPosition::Right: return "r";
  case LegendPosition::Left: return "l";
  }
  return "r";
}

} // namespace

std::string ChartModelXml(const ChartModel &chart) {
  std::string xml = kXmlDeclaration;
  xml += "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
         "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
  if (chart.date1904) xml += Flag("date1904", true);
  xml += "<c:lang val=\"en-US\"/>";
  if (chart.rounded_corners) xml += Flag("roundedCorners", *chart.rounded_corners);
  xml += "<c:chart>";
  if (chart.title) xml += TitleXml(*chart.title);
  if (Stated(chart.auto_title_deleted)) {
    xml += Flag("autoTitleDeleted", ValueOf(chart.auto_title_deleted));
  }
  xml += "<c:plotArea><c:layout/>";
  for (const ChartGroup &group : chart.groups)
    xml += GroupXml(group);
  for (const Axis &axis : chart.axes)
    xml += AxisXml(axis);
  xml += ShapeXml(chart.plot_area) + "</c:plotArea>";
  if (chart.legend) {
    xml += "<c:legend>" + Val("legendPos", LegendName(PositionOf(chart.legend->position)));
    if (Stated(chart.legend->overlay)) xml += Flag("overlay", ValueOf(chart.legend->overlay));
    xml += ShapeXml(chart.legend->format);
    xml += TextPropertiesXml(chart.legend->font, std::nullopt) + "</c:legend>";
  }
  if (Stated(chart.plot_visible_only)) {
    xml += Flag("plotVisOnly", ValueOf(chart.plot_visible_only));
  }
  xml += Val("dispBlanksAs", "gap") + "</c:chart>";
  xml += ShapeXml(chart.chart_area);
  xml += TextPropertiesXml(chart.text_font, std::nullopt);
  return xml + "</c:chartSpace>";
}

} // namespace trevallo::workbook
