#include "workbook/drawingml/chart_reader.h"

#include <charconv>
#include <cmath>

#include "workbook/drawingml/chart_schema.h"
#include "workbook/drawingml/chart_xml.h"

namespace trevallo::workbook::drawingml {

using namespace chart;
using chart_xml::Child;
using chart_xml::ChildNumber;
using chart_xml::ChildVal;
using chart_xml::LocalName;

namespace {

std::optional<double> NumberAttribute(const pugi::xml_node &node, const char *name) {
  const pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) return std::nullopt;
  const std::string_view text = attribute.value();
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<bool> FlagAttribute(const pugi::xml_node &node, const char *name) {
  const pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) return std::nullopt;
  const std::string_view text = attribute.value();
  return text == "1" || text == "true";
}

std::optional<std::uint32_t> ChildUnsigned(const pugi::xml_node &parent, std::string_view local) {
  const auto value = ChildNumber(parent, local);
  if (!value || *value < 0 || *value > 4294967295.0 || *value != std::floor(*value)) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(*value);
}

std::optional<int> ChildInt(const pugi::xml_node &parent, std::string_view local) {
  const auto value = ChildNumber(parent, local);
  if (!value || !(std::fabs(*value) <= 1e6)) return std::nullopt; // "nan" too
  return static_cast<int>(*value);
}

template <class Enum, std::size_t N>
std::optional<Enum> ChildToken(const pugi::xml_node &parent, std::string_view local,
                               const Token<Enum> (&tokens)[N]) {
  const auto val = ChildVal(parent, local);
  if (!val) return std::nullopt;
  return FromToken(tokens, *val);
}

std::optional<Rgb> ParseHex(std::string_view hex) {
  if (hex.size() != 6) return std::nullopt;
  unsigned value = 0;
  const auto [end, error] = std::from_chars(hex.data(), hex.data() + 6, value, 16);
  if (error != std::errc() || end != hex.data() + 6) return std::nullopt;
  return Rgb{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
             static_cast<std::uint8_t>(value)};
}

// The formula of a reference under c:tx, c:cat or c:val (numRef, strRef or multiLvlStrRef).
std::string ReferenceFormula(const pugi::xml_node &data) {
  for (const std::string_view kind : {"numRef", "strRef", "multiLvlStrRef"}) {
    if (pugi::xml_node reference = Child(data, kind)) return Child(reference, "f").text().get();
  }
  return "";
}

// The first a:rPr of a paragraph's runs or fields.
pugi::xml_node FirstRunProperties(const pugi::xml_node &paragraph) {
  for (pugi::xml_node run = paragraph.first_child(); run; run = run.next_sibling()) {
    const auto kind = LocalName(run);
    if (kind == "r" || kind == "fld") return Child(run, "rPr");
  }
  return {};
}

void Overlay(std::optional<Font> &base, const std::optional<Font> &over) {
  if (!over) return;
  if (!base) {
    base = over;
    return;
  }
  if (over->name) base->name = over->name;
  if (over->size) base->size = over->size;
  if (over->bold) base->bold = over->bold;
  if (over->italic) base->italic = over->italic;
  // A colour stated over another replaces it, also by one the model leaves unstated.
  if (over->color || over->drawing.color) {
    base->color = over->color;
    base->drawing.color = over->drawing.color;
  }
  if (over->drawing.typeface) base->drawing.typeface = over->drawing.typeface;
}

// A fraction stated in 1/100000ths (a:lumMod, a:lumOff); `missing` without its val.
std::optional<double> Percentage(const pugi::xml_node &element, double missing) {
  if (!element) return std::nullopt;
  return NumberAttribute(element, "val").value_or(missing * 1e5) / 1e5;
}

} // namespace

bool HoldsXYData(const pugi::xml_node &series) {
  const auto group = GroupType(LocalName(series.parent()));
  return group == ChartType::Scatter || group == ChartType::Bubble;
}

std::optional<bool> ReadFlag(const pugi::xml_node &parent, std::string_view local) {
  const auto val = ChildVal(parent, local, "1");
  if (!val) return std::nullopt;
  return *val == "1" || *val == "true";
}

std::optional<Rgb> ReadColor(const pugi::xml_node &fill) {
  if (pugi::xml_node rgb = Child(fill, "srgbClr")) return ParseHex(rgb.attribute("val").value());
  if (pugi::xml_node system = Child(fill, "sysClr")) {
    return ParseHex(system.attribute("lastClr").value());
  }
  return std::nullopt; // a theme or preset colour: the model holds RGB only
}

std::optional<StatedColor> ReadStatedColor(const pugi::xml_node &fill) {
  for (pugi::xml_node color = fill.first_child(); color; color = color.next_sibling()) {
    const std::string_view kind = LocalName(color);
    StatedColor stated;
    if (kind == "srgbClr" || kind == "sysClr") {
      const auto rgb = kind == "srgbClr" ? ParseHex(color.attribute("val").value())
                                         : ParseHex(color.attribute("lastClr").as_string("000000"));
      if (!rgb) return std::nullopt;
      stated.rgb = *rgb;
    } else if (kind == "schemeClr" || kind == "prstClr") {
      stated.kind = kind == "schemeClr" ? StatedColor::Kind::Scheme : StatedColor::Kind::Preset;
      stated.name = color.attribute("val").value();
    } else {
      continue;
    }
    stated.luminance_modulation = Percentage(Child(color, "lumMod"), 1);
    stated.luminance_offset = Percentage(Child(color, "lumOff"), 0);
    return stated;
  }
  return std::nullopt;
}

std::optional<Fill> ReadFill(const pugi::xml_node &properties) {
  if (Child(properties, "noFill")) return Fill{FillKind::None, {}, 0};
  const pugi::xml_node solid = Child(properties, "solidFill");
  if (!solid) return std::nullopt;
  const auto color = ReadColor(solid);
  if (!color) return std::nullopt;
  Fill fill{FillKind::Solid, *color, 0};
  const pugi::xml_node alpha = Child(solid.first_child(), "alpha");
  if (const auto opacity = NumberAttribute(alpha, "val")) fill.transparency = 1 - *opacity / 1e5;
  return fill;
}

std::optional<LineFormat> ReadLine(const pugi::xml_node &line) {
  if (!line) return std::nullopt;
  LineFormat format;
  format.none = static_cast<bool>(Child(line, "noFill"));
  if (pugi::xml_node solid = Child(line, "solidFill")) {
    format.color = ReadColor(solid);
    format.drawing.solid_fill = true;
    format.drawing.color = ReadStatedColor(solid);
  }
  if (const auto width = NumberAttribute(line, "w")) format.width = *width / kEmuPerPoint;
  if (pugi::xml_node dash = Child(line, "prstDash")) {
    format.dash = FromToken(kLineDashTokens, dash.attribute("val").value());
  }
  return format;
}

ShapeFormat ReadShapeFormat(const pugi::xml_node &shape_properties) {
  if (!shape_properties) return {};
  ShapeFormat format{ReadFill(shape_properties), ReadLine(Child(shape_properties, "ln")), {}};
  if (pugi::xml_node solid = Child(shape_properties, "solidFill")) {
    format.drawing.solid_fill = true;
    format.drawing.fill_color = ReadStatedColor(solid);
  }
  format.drawing.other_fill = Child(shape_properties, "gradFill") ||
                              Child(shape_properties, "pattFill") ||
                              Child(shape_properties, "blipFill");
  return format;
}

std::optional<Font> ReadRunFont(const pugi::xml_node &run_properties) {
  if (!run_properties) return std::nullopt;
  Font font;
  if (pugi::xml_node latin = Child(run_properties, "latin")) {
    if (const pugi::xml_attribute face = latin.attribute("typeface")) font.name = face.value();
  }
  if (const auto size = NumberAttribute(run_properties, "sz")) font.size = *size / 100;
  font.bold = FlagAttribute(run_properties, "b");
  font.italic = FlagAttribute(run_properties, "i");
  if (pugi::xml_node solid = Child(run_properties, "solidFill")) {
    font.color = ReadColor(solid);
    font.drawing.color = ReadStatedColor(solid);
  }
  for (const char *script : {"latin", "ea"}) {
    const std::string face = Child(run_properties, script).attribute("typeface").value();
    if (!face.empty() && face[0] != '+') {
      font.drawing.typeface = face;
      break;
    }
  }
  // States nothing the model or a drawing holds.
  if (font == Font{} && !font.drawing.color && !font.drawing.typeface) return std::nullopt;
  return font;
}

std::optional<Font> ReadTextFont(const pugi::xml_node &text_body) {
  const pugi::xml_node paragraph = Child(text_body, "p");
  std::optional<Font> font = ReadRunFont(Child(Child(paragraph, "pPr"), "defRPr"));
  Overlay(font, ReadRunFont(FirstRunProperties(paragraph)));
  return font;
}

std::optional<double> ReadTextRotation(const pugi::xml_node &text_body) {
  const auto rotation = NumberAttribute(Child(text_body, "bodyPr"), "rot");
  if (!rotation) return std::nullopt;
  return *rotation / kAngleUnitsPerDegree;
}

std::string ReadTitleText(const pugi::xml_node &title) {
  const pugi::xml_node tx = Child(title, "tx");
  if (pugi::xml_node rich = Child(tx, "rich")) {
    std::string text;
    bool first = true;
    for (pugi::xml_node p = rich.first_child(); p; p = p.next_sibling()) {
      if (LocalName(p) != "p") continue;
      if (!first) text += '\n';
      first = false;
      for (pugi::xml_node run = p.first_child(); run; run = run.next_sibling()) {
        const auto kind = LocalName(run);
        if (kind == "r" || kind == "fld") text += Child(run, "t").text().get();
        if (kind == "br") text += '\n';
      }
    }
    return text;
  }
  if (pugi::xml_node reference = Child(tx, "strRef")) {
    return chart_xml::FirstDescendant(Child(reference, "strCache"), "v").text().get();
  }
  return "";
}

std::optional<Title> ReadTitle(const pugi::xml_node &title) {
  if (!title) return std::nullopt;
  Title result;
  result.text = ReadTitleText(title);
  const pugi::xml_node tx = Child(title, "tx");
  result.text_reference = Child(Child(tx, "strRef"), "f").text().get();
  // Typed text carries its own formatting; a title without it is formatted by its c:txPr.
  const pugi::xml_node body = Child(tx, "rich") ? Child(tx, "rich") : Child(title, "txPr");
  result.font = ReadTextFont(body);
  result.rotation = ReadTextRotation(body);
  result.overlay = ReadFlag(title, "overlay");
  result.format = ReadShapeFormat(Child(title, "spPr"));
  result.drawing.text_direction = Child(body, "bodyPr").attribute("vert").value();
  result.drawing.manual_layout = static_cast<bool>(Child(Child(title, "layout"), "manualLayout"));
  return result;
}

std::optional<Legend> ReadLegend(const pugi::xml_node &legend) {
  if (!legend) return std::nullopt;
  Legend result;
  result.position = ChildToken(legend, "legendPos", kLegendPositionTokens);
  result.overlay = ReadFlag(legend, "overlay");
  result.font = ReadTextFont(Child(legend, "txPr"));
  result.format = ReadShapeFormat(Child(legend, "spPr"));
  result.drawing.entries_formatted = static_cast<bool>(Child(legend, "legendEntry"));
  return result;
}

std::optional<Marker> ReadMarker(const pugi::xml_node &marker) {
  if (!marker) return std::nullopt;
  Marker result;
  result.symbol = ChildToken(marker, "symbol", kMarkerSymbolTokens);
  result.size = ChildInt(marker, "size");
  result.format = ReadShapeFormat(Child(marker, "spPr"));
  result.drawing.symbol = ChildVal(marker, "symbol").value_or("");
  return result;
}

DataReference ReadDataReference(const pugi::xml_node &data) {
  DataReference reference;
  reference.formula = ReferenceFormula(data);
  reference.text = Child(data, "strRef") || Child(data, "multiLvlStrRef");
  return reference;
}

Series ReadSeries(const pugi::xml_node &series) {
  Series result;
  result.index = ChildUnsigned(series, "idx");
  result.order = ChildUnsigned(series, "order");
  const pugi::xml_node tx = Child(series, "tx");
  result.name = Child(tx, "v").text().get();
  result.name_reference = ReferenceFormula(tx);
  const bool xy = HoldsXYData(series);
  result.categories = ReadDataReference(Child(series, xy ? "xVal" : "cat"));
  result.values = ReadDataReference(Child(series, xy ? "yVal" : "val"));
  result.format = ReadShapeFormat(Child(series, "spPr"));
  result.marker = ReadMarker(Child(series, "marker"));
  result.smooth = ReadFlag(series, "smooth");
  result.drawing.trendline = static_cast<bool>(Child(series, "trendline"));
  result.drawing.error_bars = static_cast<bool>(Child(series, "errBars"));
  result.drawing.point_formats = static_cast<bool>(Child(series, "dPt"));
  const pugi::xml_node labels = Child(series, "dLbls");
  result.drawing.data_labels = ReadFlag(labels, "showVal").value_or(false) ||
                               ReadFlag(labels, "showCatName").value_or(false) ||
                               ReadFlag(labels, "showSerName").value_or(false);
  result.drawing.values_shown = ReadFlag(labels, "showVal").value_or(false);
  result.drawing.label_format = Child(labels, "numFmt").attribute("formatCode").value();
  result.drawing.label_font = ReadTextFont(Child(labels, "txPr"));
  return result;
}

ChartGroup ReadChartGroup(const pugi::xml_node &group) {
  ChartGroup result;
  result.type = GroupType(LocalName(group)).value_or(ChartType::Other);
  result.bar_direction = ChildToken(group, "barDir", kBarDirectionTokens);
  result.grouping = ChildToken(group, "grouping", kGroupingTokens);
  result.scatter_style = ChildToken(group, "scatterStyle", kScatterStyleTokens);
  result.vary_colors = ReadFlag(group, "varyColors");
  if (result.type == ChartType::Line) result.show_markers = ReadFlag(group, "marker");
  result.gap_width = ChildInt(group, "gapWidth");
  result.overlap = ChildInt(group, "overlap");
  result.drawing.element = LocalName(group);
  result.drawing.lines_or_bars =
      Child(group, "dropLines") || Child(group, "hiLowLines") || Child(group, "upDownBars");
  for (pugi::xml_node child = group.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    const auto local = LocalName(child);
    if (local == "ser") result.series.push_back(ReadSeries(child));
    if (local == "axId") {
      if (const auto id = NumberAttribute(child, "val"); id && *id >= 0 && *id <= 4294967295.0) {
        result.axis_ids.push_back(static_cast<std::uint32_t>(*id));
      }
    }
  }
  return result;
}

std::optional<NumberFormat> ReadNumberFormat(const pugi::xml_node &number_format) {
  if (!number_format) return std::nullopt;
  NumberFormat result;
  result.code = number_format.attribute("formatCode").value();
  result.source_linked = FlagAttribute(number_format, "sourceLinked").value_or(false);
  return result;
}

std::optional<Gridlines> ReadGridlines(const pugi::xml_node &gridlines) {
  if (!gridlines) return std::nullopt;
  return Gridlines{ReadLine(Child(Child(gridlines, "spPr"), "ln"))};
}

std::optional<AxisCrossing> ReadCrossing(const pugi::xml_node &axis) {
  if (const auto at = ChildNumber(axis, "crossesAt")) return AxisCrossing{CrossingKind::At, *at};
  if (const auto kind = ChildToken(axis, "crosses", kCrossesTokens)) return AxisCrossing{*kind, 0};
  return std::nullopt;
}

Axis ReadAxis(const pugi::xml_node &axis) {
  Axis result;
  result.id = ChildUnsigned(axis, "axId").value_or(0);
  result.kind = AxisKindOf(LocalName(axis)).value_or(AxisKind::Value);
  result.deleted = ReadFlag(axis, "delete").value_or(false);
  result.position = ChildToken(axis, "axPos", kAxisPositionTokens).value_or(AxisPosition::Bottom);
  result.cross_axis_id = ChildUnsigned(axis, "crossAx").value_or(0);
  const pugi::xml_node scaling = Child(axis, "scaling");
  result.minimum = ChildNumber(scaling, "min");
  result.maximum = ChildNumber(scaling, "max");
  result.log_base = ChildNumber(scaling, "logBase");
  result.reversed = ChildVal(scaling, "orientation") == "maxMin";
  result.major_unit = ChildNumber(axis, "majorUnit");
  result.minor_unit = ChildNumber(axis, "minorUnit");
  result.base_time_unit = ChildToken(axis, "baseTimeUnit", kTimeUnitTokens);
  result.major_time_unit = ChildToken(axis, "majorTimeUnit", kTimeUnitTokens);
  result.minor_time_unit = ChildToken(axis, "minorTimeUnit", kTimeUnitTokens);
  if (result.kind == AxisKind::Date) result.automatic_kind = ReadFlag(axis, "auto");
  result.crossing = ReadCrossing(axis);
  result.cross_between = ChildToken(axis, "crossBetween", kCrossBetweenTokens);
  if (const pugi::xml_node units = Child(axis, "dispUnits")) {
    DisplayUnits read;
    read.label = static_cast<bool>(Child(units, "dispUnitsLbl"));
    if (const auto custom = ChildNumber(units, "custUnit")) {
      read.unit = DisplayUnit::Custom;
      read.custom = *custom;
      result.display_units = read;
    } else if (const auto unit = ChildToken(units, "builtInUnit", kDisplayUnitTokens)) {
      read.unit = *unit;
      result.display_units = read;
    }
  }
  result.number_format = ReadNumberFormat(Child(axis, "numFmt"));
  result.major_tick_mark = ChildToken(axis, "majorTickMark", kTickMarkTokens);
  result.minor_tick_mark = ChildToken(axis, "minorTickMark", kTickMarkTokens);
  result.tick_label_position = ChildToken(axis, "tickLblPos", kTickLabelPositionTokens);
  result.major_gridlines = ReadGridlines(Child(axis, "majorGridlines"));
  result.minor_gridlines = ReadGridlines(Child(axis, "minorGridlines"));
  result.title = ReadTitle(Child(axis, "title"));
  result.format = ReadShapeFormat(Child(axis, "spPr"));
  result.tick_font = ReadTextFont(Child(axis, "txPr"));
  result.tick_label_rotation = ReadTextRotation(Child(axis, "txPr"));
  result.drawing.tick_label_skip = ChildInt(axis, "tickLblSkip");
  result.drawing.tick_mark_skip = ChildInt(axis, "tickMarkSkip");
  return result;
}

ChartModel ReadChart(const pugi::xml_node &chart_space) {
  ChartModel model;
  model.date1904 = ReadFlag(chart_space, "date1904").value_or(false);
  model.rounded_corners = ReadFlag(chart_space, "roundedCorners");
  const pugi::xml_node chart = Child(chart_space, "chart");
  model.title = ReadTitle(Child(chart, "title"));
  model.auto_title_deleted = ReadFlag(chart, "autoTitleDeleted");
  const pugi::xml_node plot_area = Child(chart, "plotArea");
  for (pugi::xml_node child = plot_area.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    const auto local = LocalName(child);
    if (GroupType(local)) model.groups.push_back(ReadChartGroup(child));
    if (AxisKindOf(local)) model.axes.push_back(ReadAxis(child));
  }
  model.plot_area = ReadShapeFormat(Child(plot_area, "spPr"));
  model.legend = ReadLegend(Child(chart, "legend"));
  model.plot_visible_only = ReadFlag(chart, "plotVisOnly");
  model.chart_area = ReadShapeFormat(Child(chart_space, "spPr"));
  model.text_font = ReadTextFont(Child(chart_space, "txPr"));
  model.drawing.blanks_as = ChildVal(chart, "dispBlanksAs").value_or("");
  model.drawing.plot_area_manual_layout =
      static_cast<bool>(Child(Child(plot_area, "layout"), "manualLayout"));
  model.drawing.data_table = static_cast<bool>(Child(plot_area, "dTable"));
  return model;
}

} // namespace trevallo::workbook::drawingml
