/*
 * Brings a chart part into line with a chart model while touching as little of the XML as
 * possible. Nearly every step reads the element with the matching function of the chart reader,
 * returns when that equals the model, and otherwise edits just the differing pieces. What the
 * reader cannot describe reads as nullopt and so survives as long as the model says nothing
 * either. Control runs from ChartSpace down through title, plot area, legend, groups, series and
 * axes; groups go before axes, because new axes are anchored on the last group. A new part starts
 * as a small skeleton and takes the same path.
 */
#include "workbook/drawingml/chart_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "workbook/drawingml/chart_reader.h"
#include "workbook/drawingml/chart_schema.h"
#include "workbook/drawingml/title_text.h"

namespace trevallo::workbook::drawingml {

using namespace chart;
using chart_xml::Child;
using chart_xml::LocalName;
using chart_xml::Prefixes;
using chart_xml::RemoveChildren;
using chart_xml::XmlNumber;

namespace {

// Two upper-case digits per component, so 255, 128, 0 gives "FF8000". The buffer holds the six
// digits and the terminator.
std::string Hex(const Rgb &color) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", color.red, color.green, color.blue);
  return text;
}

// Rounds to the nearest whole number instead of cutting off, so a product that lands just under
// its target, such as 34999.999999, still gives 35000.
std::string Integer(double value) { return std::to_string(std::llround(value)); }

// An existing attribute is reused, since a second one of the same name would make the XML
// ill-formed.
void SetAttribute(pugi::xml_node node, const char *name, const std::string &value) {
  pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) attribute = node.append_attribute(name);
  attribute.set_value(value.c_str());
}

void RemoveAll(pugi::xml_node parent, ChildOrder locals) {
  for (const std::string_view local : locals)
    RemoveChildren(parent, local);
}

// The writer of one part: its prefixes and where new series come from.
class Writer {
public:
  explicit Writer(const ChartWriteContext &context) : context_(context) {}

  void ChartSpace(pugi::xml_node root, const ChartModel &model);

private:
  const Prefixes &names() const { return context_.names; }

  // --- Element helpers ------------------------------------------------------------------------
  pugi::xml_node EnsureC(pugi::xml_node parent, std::string_view local, ChildOrder order) {
    // Chart namespace elements: the helper gets the prefixes and the local name separately.
    return chart_xml::EnsureChild(parent, names(), local, order);
  }
  pugi::xml_node EnsureA(pugi::xml_node parent, std::string_view local, ChildOrder order) {
    // Main namespace elements: this helper takes the finished name, so the prefix is added here;
    // with the prefix "a:", "ln" is passed as "a:ln".
    return workbook::EnsureChild(parent, names().Drawing(local), order);
  }
  void SetVal(pugi::xml_node parent, std::string_view local, ChildOrder order,
              const std::string &value) {
    chart_xml::SetVal(parent, names(), local, order, value);
  }
  void Flag(pugi::xml_node parent, std::string_view local, ChildOrder order,
            const std::optional<bool> &value) {
    // Compares three states: missing, true and false. An element without a val already reads as
    // true, so a bare c:overlay is left as it is when the model says true. A missing flag is not
    // the same as false: nullopt removes the element, false writes "0".
    if (ReadFlag(parent, local) == value) return;
    if (!value) {
      RemoveChildren(parent, local);
    } else {
      SetVal(parent, local, order, *value ? "1" : "0");
    }
  }
  void Number(pugi::xml_node parent, std::string_view local, ChildOrder order,
              const std::optional<double> &value) {
    // The comparison is between numbers and not their spelling, so a value written as "0.50" is
    // not rewritten when the model holds 0.5.
    if (chart_xml::ChildNumber(parent, local) == value) return;
    if (!value) {
      RemoveChildren(parent, local);
    } else {
      SetVal(parent, local, order, XmlNumber(*value));
    }
  }
  template <class Enum, std::size_t N>
  void Enumerated(pugi::xml_node parent, std::string_view local, ChildOrder order,
                  const std::optional<Enum> &value, const Token<Enum> (&tokens)[N]) {
    const auto val = chart_xml::ChildVal(parent, local);
    // A token that is not in the table counts as nullopt. It therefore stays in the file while the
    // model states nothing, and is replaced as soon as the model states a value.
    if ((val ? FromToken(tokens, *val) : std::nullopt) == value) return;
    if (!value) {
      RemoveChildren(parent, local);
    } else {
      SetVal(parent, local, order, std::string(ToToken(tokens, *value)));
    }
  }

  // --- Formatting -----------------------------------------------------------------------------
  void FillChoice(pugi::xml_node properties, ChildOrder order, const std::optional<Fill> &fill);
  void ColorFill(pugi::xml_node properties, ChildOrder order, const Rgb &color,
                 double transparency);
  void Line(pugi::xml_node line, const LineFormat &format);
  void ShapeProperties(pugi::xml_node parent, ChildOrder order, const ShapeFormat &format);
  void RunFont(pugi::xml_node properties, const std::optional<Font> &font);
  void BodyFont(pugi::xml_node body, const std::optional<Font> &font);
  void BodyRotation(pugi::xml_node body, const std::optional<double> &rotation);
  pugi::xml_node NewTextProperties(pugi::xml_node parent, ChildOrder order);
  void TextProperties(pugi::xml_node parent, ChildOrder order, const std::optional<Font> &font,
                      const std::optional<double> &rotation);

  // --- Chart elements, each parent's children in schema order ---------------------------------
  void ChartElement(pugi::xml_node chart, const ChartModel &model);
  void Title(pugi::xml_node parent, ChildOrder order, const std::optional<chart::Title> &title,
             bool vertical);
  void TitleText(pugi::xml_node title, const chart::Title &model, bool vertical);
  void Legend(pugi::xml_node chart, const std::optional<chart::Legend> &legend);
  void PlotArea(pugi::xml_node plot_area, const ChartModel &model);
  pugi::xml_node InsertInPlotArea(pugi::xml_node plot_area, pugi::xml_node after,
                                  std::string_view local);
  pugi::xml_node ChartGroups(pugi::xml_node plot_area, const std::vector<chart::ChartGroup> &model);
  void Axes(pugi::xml_node plot_area, pugi::xml_node last_group,
            const std::vector<chart::Axis> &model);
  void ChartGroup(pugi::xml_node group, const chart::ChartGroup &model);
  pugi::xml_node NewSeries(pugi::xml_node group, const chart::Series &model);
  void Series(pugi::xml_node series, const chart::Series &model);
  void SeriesName(pugi::xml_node series, const chart::Series &model);
  void SeriesData(pugi::xml_node series, std::string_view element, const DataReference &data);
  void Marker(pugi::xml_node series, const std::optional<chart::Marker> &marker);
  void AxisIds(pugi::xml_node group, const std::vector<std::uint32_t> &ids);
  void Axis(pugi::xml_node axis, const chart::Axis &model);
  void AxisKind(pugi::xml_node axis, chart::AxisKind kind);
  void Scaling(pugi::xml_node axis, const chart::Axis &model);
  void Gridlines(pugi::xml_node axis, std::string_view local,
                 const std::optional<chart::Gridlines> &gridlines);
  void NumberFormat(pugi::xml_node axis, const std::optional<chart::NumberFormat> &format);
  void Crossing(pugi::xml_node axis, const std::optional<AxisCrossing> &crossing);
  void DisplayUnits(pugi::xml_node axis, const chart::Axis &model);

  // Held by reference, so the context has to outlive the writer. Both live within a single call to
  // WriteChart.
  const ChartWriteContext &context_;
};

// --- Formatting ---------------------------------------------------------------------------------

void Writer::ColorFill(pugi::xml_node properties, ChildOrder order, const Rgb &color,
                       double transparency) {
  // Callers remove the other fill choices first, because this only ensures solidFill and would
  // leave, say, a noFill beside it. Emptying the element drops the old colour along with any
  // modifiers nested in it.
  pugi::xml_node solid = EnsureA(properties, "solidFill", order);
  solid.remove_children();
  pugi::xml_node rgb = solid.append_child(names().Drawing("srgbClr").c_str());
  rgb.append_attribute("val") = Hex(color).c_str();
  // The file states opacity in 100000ths where the model has transparency as a fraction: 0.25
  // becomes (1 - 0.25) * 100000 = 75000. Zero transparency needs no alpha, as a colour is opaque
  // without one.
  if (transparency > 0) {
    rgb.append_child(names().Drawing("alpha").c_str()).append_attribute("val") =
        Integer((1 - transparency) * 1e5).c_str();
  }
}

void Writer::FillChoice(pugi::xml_node properties, ChildOrder order,
                        const std::optional<Fill> &fill) {
  // A fill the model cannot describe reads as nullopt, so with no fill in the model it passes this
  // test and is kept.
  if (ReadFill(properties) == fill) return;
  // The fills are a choice, so the old one has to go before another kind is added. With a nullopt
  // fill the removal is the whole job, and the element then states no fill.
  RemoveAll(properties, kFillChoices);
  if (!fill) return;
  if (fill->kind == FillKind::None) {
    EnsureA(properties, "noFill", order);
  } else {
    ColorFill(properties, order, fill->color, fill->transparency);
  }
}

// <a:ln w="…"><a:noFill/>|<a:solidFill>…</a:solidFill><a:prstDash val="…"/></a:ln>
void Writer::Line(pugi::xml_node line, const LineFormat &format) {
  // A line that is missing or states nothing the model knows is compared as an empty LineFormat,
  // so the tests below cover new and existing lines alike.
  const LineFormat read = ReadLine(line).value_or(LineFormat{});
  if (read.width != format.width) {
    if (format.width) {
      // 1.5 points become 1.5 * 12700 = 19050 EMU.
      SetAttribute(line, "w", Integer(*format.width * kEmuPerPoint));
    } else {
      line.remove_attribute("w");
    }
  }
  // none and color are two readings of the same fill choice and are handled together. When the
  // model sets both, none wins.
  if (read.none != format.none || read.color != format.color) {
    if (format.none) {
      RemoveAll(line, kFillChoices);
      EnsureA(line, "noFill", kLinePropertiesOrder);
    } else if (format.color) {
      RemoveAll(line, kFillChoices);
      ColorFill(line, kLinePropertiesOrder, *format.color, 0);
    } else {
      // Only the two fills that the model can express are removed here; a gradient or pattern on
      // the line stays.
      RemoveChildren(line, "noFill");
      RemoveChildren(line, "solidFill");
    }
  }
  if (read.dash != format.dash) {
    // custDash and prstDash exclude each other. A custom dash is dropped only once the model's
    // dash differs from the one read.
    RemoveChildren(line, "custDash");
    if (format.dash) {
      SetAttribute(EnsureA(line, "prstDash", kLinePropertiesOrder), "val",
                   std::string(ToToken(kLineDashTokens, *format.dash)));
    } else {
      RemoveChildren(line, "prstDash");
    }
  }
}

// c:spPr: its fill choice and its a:ln.
void Writer::ShapeProperties(pugi::xml_node parent, ChildOrder order, const ShapeFormat &format) {
  pugi::xml_node existing = Child(parent, "spPr");
  // Compared before anything is created, so a parent without c:spPr does not gain an empty one
  // when the model states no formatting.
  if (ReadShapeFormat(existing) == format) return;
  pugi::xml_node properties = EnsureC(parent, "spPr", order);
  FillChoice(properties, kShapePropertiesOrder, format.fill);
  pugi::xml_node line = Child(properties, "ln");
  // The fill may have been the only difference, in which case the line is left untouched.
  if (ReadLine(line) == format.line) return;
  if (!format.line) {
    properties.remove_child(line);
    return;
  }
  // EnsureA runs only after the comparison, so an a:ln is added just when the model has a line to
  // state.
  Line(EnsureA(properties, "ln", kShapePropertiesOrder), *format.line);
}

// The attributes and children of a:rPr / a:defRPr that the model's font states.
void Writer::RunFont(pugi::xml_node properties, const std::optional<Font> &font) {
  // No font is treated as a font that states nothing: whatever the properties state and the
  // model's Font can express is then removed, one item at a time.
  const Font want = font.value_or(Font{});
  const Font read = ReadRunFont(properties).value_or(Font{});
  if (read.size != want.size) {
    if (want.size) {
      // Sizes are in hundredths of a point: 10.5 becomes 1050.
      SetAttribute(properties, "sz", Integer(*want.size * 100));
    } else {
      properties.remove_attribute("sz");
    }
  }
  // False is written as "0" and not left out, because a missing attribute lets an inherited bold
  // or italic through.
  const auto flag = [&](const char *name, const std::optional<bool> &value) {
    if (value) {
      SetAttribute(properties, name, *value ? "1" : "0");
    } else {
      properties.remove_attribute(name);
    }
  };
  if (read.bold != want.bold) flag("b", want.bold);
  if (read.italic != want.italic) flag("i", want.italic);
  if (read.color != want.color) {
    // Clears every kind of fill, also when the model has no colour, so that the text falls back to
    // the colour it inherits.
    RemoveAll(properties, kFillChoices);
    if (want.color) ColorFill(properties, kRunPropertiesOrder, *want.color, 0);
  }
  if (read.name != want.name) {
    if (want.name) {
      // Only the Latin typeface is set; the ea and cs fonts keep what they state.
      SetAttribute(EnsureA(properties, "latin", kRunPropertiesOrder), "typeface", *want.name);
    } else {
      RemoveChildren(properties, "latin");
    }
  }
}

// A text body's font: every paragraph's defaults and every run that states its own.
void Writer::BodyFont(pugi::xml_node body, const std::optional<Font> &font) {
  // ReadTextFont reports the first paragraph's font, so that decides whether anything is written.
  // Once it differs, all paragraphs are changed.
  if (ReadTextFont(body) == font) return;
  // The defaults live in a paragraph's properties, so a body without a paragraph needs one first.
  // Appending and then placing it keeps it behind bodyPr and lstStyle.
  if (!Child(body, "p")) {
    pugi::xml_node paragraph = body.append_child(names().Drawing("p").c_str());
    chart_xml::PlaceChild(body, paragraph, kTextBodyOrder);
  }
  for (pugi::xml_node paragraph = body.first_child(); paragraph;
       paragraph = paragraph.next_sibling()) {
    if (LocalName(paragraph) != "p") continue;
    // The inner call ensures pPr in the paragraph, the outer one defRPr within it.
    pugi::xml_node defaults =
        EnsureA(EnsureA(paragraph, "pPr", kParagraphOrder), "defRPr", kParagraphPropertiesOrder);
    RunFont(defaults, font);
    for (pugi::xml_node run = paragraph.first_child(); run; run = run.next_sibling()) {
      const auto kind = LocalName(run);
      if (kind != "r" && kind != "fld") continue;
      // A run's own properties override the paragraph's defaults, so without this step such runs
      // would keep the old font. Runs without rPr follow the defaults already and are given none.
      if (pugi::xml_node own = Child(run, "rPr")) RunFont(own, font);
    }
  }
}

// Writes the angle in 60000ths of a degree, so -90 becomes -5400000. With no rotation only the
// attribute goes, and bodyPr keeps its other settings.
void Writer::BodyRotation(pugi::xml_node body, const std::optional<double> &rotation) {
  if (ReadTextRotation(body) == rotation) return;
  pugi::xml_node properties = EnsureA(body, "bodyPr", kTextBodyOrder);
  if (rotation) {
    SetAttribute(properties, "rot", Integer(*rotation * kAngleUnitsPerDegree));
  } else {
    properties.remove_attribute("rot");
  }
}

// <c:txPr><a:bodyPr/><a:lstStyle/><a:p><a:pPr><a:defRPr/></a:pPr><a:endParaRPr lang="en-US"/>
// </a:p></c:txPr>
pugi::xml_node Writer::NewTextProperties(pugi::xml_node parent, ChildOrder order) {
  pugi::xml_node properties = EnsureC(parent, "txPr", order);
  EnsureA(properties, "bodyPr", kTextBodyOrder);
  EnsureA(properties, "lstStyle", kTextBodyOrder);
  // Built whole in one go: pPr is appended before endParaRPr, so the children are in schema order
  // without being placed one by one.
  if (!Child(properties, "p")) {
    pugi::xml_node paragraph = properties.append_child(names().Drawing("p").c_str());
    paragraph.append_child(names().Drawing("pPr").c_str())
        .append_child(names().Drawing("defRPr").c_str());
    paragraph.append_child(names().Drawing("endParaRPr").c_str()).append_attribute("lang") =
        "en-US";
  }
  return properties;
}

void Writer::TextProperties(pugi::xml_node parent, ChildOrder order,
                            const std::optional<Font> &font,
                            const std::optional<double> &rotation) {
  const pugi::xml_node existing = Child(parent, "txPr");
  // With neither font nor rotation in the model and none in the file, no c:txPr is created.
  if (ReadTextFont(existing) == font && ReadTextRotation(existing) == rotation) return;
  const pugi::xml_node properties = existing ? existing : NewTextProperties(parent, order);
  // Both calls compare again for themselves, so a change of rotation alone does not rewrite the
  // font.
  BodyFont(properties, font);
  BodyRotation(properties, rotation);
}

// --- Chart elements -----------------------------------------------------------------------------

void Writer::ChartSpace(pugi::xml_node root, const ChartModel &model) {
  // The model has a plain bool where the file may say nothing. Missing counts as false, so the
  // element is written only when the effective value changes.
  if (ReadFlag(root, "date1904").value_or(false) != model.date1904) {
    SetVal(root, "date1904", kChartSpaceOrder, model.date1904 ? "1" : "0");
  }
  Flag(root, "roundedCorners", kChartSpaceOrder, model.rounded_corners);
  // Each step hands over the schema order for placing what it creates, so the sequence of these
  // calls does not decide where elements end up.
  ChartElement(EnsureC(root, "chart", kChartSpaceOrder), model);
  ShapeProperties(root, kChartSpaceOrder, model.chart_area);
  TextProperties(root, kChartSpaceOrder, model.text_font, std::nullopt);
}

void Writer::ChartElement(pugi::xml_node chart, const ChartModel &model) {
  Title(chart, kChartOrder, model.title, false);
  Flag(chart, "autoTitleDeleted", kChartOrder, model.auto_title_deleted);
  // The plot area is ensured even for a model without groups or axes, since a chart must have one.
  PlotArea(EnsureC(chart, "plotArea", kChartOrder), model);
  Legend(chart, model.legend);
  Flag(chart, "plotVisOnly", kChartOrder, model.plot_visible_only);
}

void Writer::TitleText(pugi::xml_node title, const chart::Title &model, bool vertical) {
  const pugi::xml_node tx = Child(title, "tx");
  const std::string reference = Child(Child(tx, "strRef"), "f").text().get();
  if (!model.text_reference.empty()) {
    // With an unchanged reference c:tx stays as it is, including the cached text that is shown
    // until the cell is read.
    if (reference == model.text_reference) return;
    // The whole c:tx goes, since it holds either a reference or typed text. A model that has both
    // a reference and a text is written as the reference.
    RemoveChildren(title, "tx");
    EnsureC(title, "tx", kTitleOrder)
        .append_child(names().Chart("strRef").c_str())
        .append_child(names().Chart("f").c_str())
        .text()
        .set(chart_xml::XmlSafeText(model.text_reference).c_str());
    return;
  }
  // Equal text is not enough to stop here. A title that came from a cell has to become typed text
  // even if its cache reads the same, and a title without c:tx reads as empty, so an empty model
  // text would match it although there is no c:rich.
  if (reference.empty() && ReadTitleText(title) == model.text && Child(tx, "rich")) return;
  chart_text::WriteTitleText(title, names(), model.text, vertical);
}

void Writer::Title(pugi::xml_node parent, ChildOrder order,
                   const std::optional<chart::Title> &title, bool vertical) {
  pugi::xml_node existing = Child(parent, "title");
  // Covers the title as a whole; below, each part is compared again, so changing the overlay does
  // not rebuild the text.
  if (ReadTitle(existing) == title) return;
  if (!title) {
    RemoveChildren(parent, "title");
    return;
  }
  pugi::xml_node element = EnsureC(parent, "title", order);
  TitleText(element, *title, vertical);
  Flag(element, "overlay", kTitleOrder, title->overlay);
  ShapeProperties(element, kTitleOrder, title->format);
  // Typed text is formatted in its own paragraphs; a title from a cell by its c:txPr.
  pugi::xml_node rich = Child(Child(element, "tx"), "rich");
  // Read again and not taken from the first reading, because TitleText may have replaced c:tx and
  // with it the font and rotation compared here.
  const std::optional<chart::Title> now = ReadTitle(element);
  if (now->font == title->font && now->rotation == title->rotation) return;
  if (rich) {
    BodyFont(rich, title->font);
    BodyRotation(rich, title->rotation);
  } else {
    TextProperties(element, kTitleOrder, title->font, title->rotation);
  }
}

void Writer::Legend(pugi::xml_node chart, const std::optional<chart::Legend> &legend) {
  if (ReadLegend(Child(chart, "legend")) == legend) return;
  if (!legend) {
    RemoveChildren(chart, "legend");
    return;
  }
  // A legend in the model that states no details still creates the element, as its presence is
  // what shows a legend.
  pugi::xml_node element = EnsureC(chart, "legend", kChartOrder);
  Enumerated(element, "legendPos", kLegendOrder, legend->position, kLegendPositionTokens);
  Flag(element, "overlay", kLegendOrder, legend->overlay);
  ShapeProperties(element, kLegendOrder, legend->format);
  TextProperties(element, kLegendOrder, legend->font, std::nullopt);
}

// c:layout, the chart groups, the axes, c:spPr: the groups and the axes each in the model's order.
void Writer::PlotArea(pugi::xml_node plot_area, const ChartModel &model) {
  // The groups have to be settled first: the node returned here is where the first new axis is
  // attached. It is null when the model has no groups, and the axes then follow c:layout.
  const pugi::xml_node last_group = ChartGroups(plot_area, model.groups);
  Axes(plot_area, last_group, model.axes);
  ShapeProperties(plot_area, kPlotAreaOrder, model.plot_area);
}

// A new group or axis after `after` (the last of its kind), else after c:layout: the order of the
// groups is the plot order.
pugi::xml_node Writer::InsertInPlotArea(pugi::xml_node plot_area, pugi::xml_node after,
                                        std::string_view local) {
  const std::string name = names().Chart(local);
  // Callers pass the node they inserted last. With a fixed anchor a run of new elements would come
  // out reversed: A and then B, both put after c:layout, would give layout, B, A.
  if (after) return plot_area.insert_child_after(name.c_str(), after);
  if (pugi::xml_node layout = Child(plot_area, "layout")) {
    return plot_area.insert_child_after(name.c_str(), layout);
  }
  // Without a layout the new element goes to the very front, ahead of the groups, axes and c:spPr
  // already there.
  return plot_area.prepend_child(name.c_str());
}

// The part's groups matched to the model's in order; one of another type is made anew in its
// place, surplus ones go. Returns the last group.
pugi::xml_node Writer::ChartGroups(pugi::xml_node plot_area,
                                   const std::vector<chart::ChartGroup> &model) {
  // Collected before any change, so that inserting and removing below does not disturb the walk
  // over the children.
  std::vector<pugi::xml_node> groups;
  for (pugi::xml_node child = plot_area.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element && GroupType(LocalName(child))) groups.push_back(child);
  }
  for (std::size_t g = 0; g < model.size(); ++g) {
    const chart::ChartGroup &group = model[g];
    pugi::xml_node element = g < groups.size() ? groups[g] : pugi::xml_node();
    // A model group of type Other accepts whatever element stands at its position, because the
    // model cannot say which kind it is. Matching is by position only: with bar and line in the
    // file and bar, area, line in the model, the area chart takes the place of the old line chart
    // and a new line chart is added after it.
    const bool same_type =
        element && (group.type == ChartType::Other ||
                    GroupType(LocalName(element)) == std::optional<ChartType>(group.type));
    if (!same_type) {
      // The previous group is the anchor, so the new one lands directly before the element it
      // replaces, which is removed next.
      const pugi::xml_node after = g == 0 ? pugi::xml_node() : groups[g - 1];
      pugi::xml_node made = InsertInPlotArea(plot_area, after, GroupElement(group.type));
      if (element) plot_area.remove_child(element);
      element = made;
      // groups is kept in step with the model, as the next turn uses groups[g - 1] as its anchor.
      if (g < groups.size()) {
        groups[g] = made;
      } else {
        groups.push_back(made);
      }
    }
    ChartGroup(element, group);
  }
  for (std::size_t g = model.size(); g < groups.size(); ++g)
    plot_area.remove_child(groups[g]);
  // The loop above has filled groups to at least the model's length, so the index is valid; the
  // entries beyond it were just removed.
  return model.empty() ? pugi::xml_node() : groups[model.size() - 1];
}

// The part's axes matched to the model's by id: those the model lacks go, new ones are made
// after the last axis (or `last_group`) with the children every axis must have.
void Writer::Axes(pugi::xml_node plot_area, pugi::xml_node last_group,
                  const std::vector<chart::Axis> &model) {
  // A child without an axId has no number and never matches. The 32-bit ids fit a double exactly,
  // so comparing as double loses nothing.
  const auto axis_with_id = [&](double id) {
    for (pugi::xml_node child = plot_area.first_child(); child; child = child.next_sibling()) {
      if (AxisKindOf(LocalName(child)) && chart_xml::ChildNumber(child, "axId") == id) return child;
    }
    return pugi::xml_node();
  };
  pugi::xml_node last = last_group;
  for (pugi::xml_node child = plot_area.first_child(), next; child; child = next) {
    // Taken before the child may be removed, because a removed node can no longer lead to its
    // sibling.
    next = child.next_sibling();
    if (!AxisKindOf(LocalName(child))) continue;
    const auto id = chart_xml::ChildNumber(child, "axId");
    const bool kept = id && std::any_of(model.begin(), model.end(),
                                        [&](const chart::Axis &a) { return a.id == *id; });
    if (kept) {
      // Ends up as the last axis that stays, so new axes follow the existing ones. If none stays,
      // it is still the last group.
      last = child;
    } else {
      plot_area.remove_child(child);
    }
  }
  for (const chart::Axis &axis : model) {
    // Looked up by id and not by position: existing axes keep their place in the file even if the
    // model lists them in another order.
    pugi::xml_node element = axis_with_id(axis.id);
    if (!element) {
      element = InsertInPlotArea(plot_area, last, AxisElement(axis.kind));
      // Moves the anchor along, so several new axes appear in the model's order.
      last = element;
      // These are set outright because Axis writes only differences: a missing c:delete reads as
      // false and would not be added for a visible axis. The id has to be set here in any case, as
      // Axis never writes it.
      SetVal(element, "axId", kAxisOrder, std::to_string(axis.id));
      EnsureC(element, "scaling", kAxisOrder);
      SetVal(element, "delete", kAxisOrder, axis.deleted ? "1" : "0");
      SetVal(element, "axPos", kAxisOrder,
             std::string(ToToken(kAxisPositionTokens, axis.position)));
      SetVal(element, "crossAx", kAxisOrder, std::to_string(axis.cross_axis_id));
    }
    Axis(element, axis);
  }
}

void Writer::ChartGroup(pugi::xml_node group, const chart::ChartGroup &model) {
  Enumerated(group, "barDir", kGroupOrder, model.bar_direction, kBarDirectionTokens);
  Enumerated(group, "grouping", kGroupOrder, model.grouping, kGroupingTokens);
  Enumerated(group, "scatterStyle", kGroupOrder, model.scatter_style, kScatterStyleTokens);
  Flag(group, "varyColors", kGroupOrder, model.vary_colors);
  // Gathered first, since the next loop may add series to the group.
  std::vector<pugi::xml_node> series;
  for (pugi::xml_node child = group.first_child(); child; child = child.next_sibling()) {
    if (LocalName(child) == "ser") series.push_back(child);
  }
  // Series are matched by position. If the model drops the first of three, the first two elements
  // are rewritten to hold the remaining series and the third is removed.
  for (std::size_t k = 0; k < model.series.size(); ++k) {
    const pugi::xml_node element =
        k < series.size() ? series[k] : NewSeries(group, model.series[k]);
    Series(element, model.series[k]);
  }
  for (std::size_t k = model.series.size(); k < series.size(); ++k)
    group.remove_child(series[k]);
  // Only a line chart has this flag at group level, so no other group type is given one.
  if (model.type == ChartType::Line) Flag(group, "marker", kGroupOrder, model.show_markers);
  // Number works on optional doubles, so a stated value is converted and a missing one stays
  // missing.
  Number(group, "gapWidth", kGroupOrder,
         model.gap_width ? std::optional<double>(*model.gap_width) : std::nullopt);
  Number(group, "overlap", kGroupOrder,
         model.overlap ? std::optional<double>(*model.overlap) : std::nullopt);
  AxisIds(group, model.axis_ids);
}

// A series after the group's last one (or what comes before the series), made from the
// template's formatting, numbered as the model says.
pugi::xml_node Writer::NewSeries(pugi::xml_node group, const chart::Series &model) {
  // Ends as the last child that ranks no later than "ser". With barDir, varyColors and dLbls that
  // is varyColors; with series present it is the last series. An element the list does not know
  // ranks at the end and is never the anchor.
  pugi::xml_node anchor;
  const auto ser_rank = std::find(kGroupOrder.begin(), kGroupOrder.end(), "ser");
  for (pugi::xml_node child = group.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    const auto rank = std::find(kGroupOrder.begin(), kGroupOrder.end(), LocalName(child));
    if (rank <= ser_rank) anchor = child;
  }
  pugi::xml_node series;
  if (context_.series_template) {
    // The copy brings all of the template's children, its name and data included; the Series call
    // that follows replaces what differs from the model.
    series = anchor ? group.insert_copy_after(context_.series_template, anchor)
                    : group.prepend_copy(context_.series_template);
  } else {
    const std::string name = names().Chart("ser");
    series =
        anchor ? group.insert_child_after(name.c_str(), anchor) : group.prepend_child(name.c_str());
  }
  // Unnumbered, it comes after every series of the chart.
  const auto next = [&](std::string_view local) {
    double next = 0;
    // Goes through all groups of the plot area, as the numbers are shared by the whole chart and
    // not counted per group.
    for (const pugi::xml_node &other : chart_xml::ChartGroups(group.parent())) {
      for (pugi::xml_node child = other.first_child(); child; child = child.next_sibling()) {
        // The new series is passed over because a copied template carries numbers of its own.
        if (child == series || LocalName(child) != "ser") continue;
        // One more than the highest number found: 0, 1 and 4 give 5. A series without a number
        // counts as -1 and so adds nothing.
        next = std::max(next, chart_xml::ChildNumber(child, local).value_or(-1) + 1);
      }
    }
    return static_cast<std::uint32_t>(next);
  };
  // Written without comparing, so that numbers copied from the template cannot remain and clash
  // with those of another series.
  SetVal(series, "idx", kSeriesOrder, std::to_string(model.index.value_or(next("idx"))));
  SetVal(series, "order", kSeriesOrder, std::to_string(model.order.value_or(next("order"))));
  return series;
}

void Writer::Series(pugi::xml_node series, const chart::Series &model) {
  const chart::Series read = ReadSeries(series);
  if (read == model) return;
  // A model without an index or order leaves the file's numbers alone; it does not remove them.
  if (model.index && read.index != model.index) {
    SetVal(series, "idx", kSeriesOrder, std::to_string(*model.index));
  }
  if (model.order && read.order != model.order) {
    SetVal(series, "order", kSeriesOrder, std::to_string(*model.order));
  }
  // Name and reference share c:tx, so a change to either rebuilds it.
  if (read.name != model.name || read.name_reference != model.name_reference) {
    SeriesName(series, model);
  }
  ShapeProperties(series, kSeriesOrder, model.format);
  Marker(series, model.marker);
  // The element decides which pair of names is used, so the model's categories become the x values
  // of a scatter or bubble series.
  const bool xy = HoldsXYData(series);
  SeriesData(series, xy ? "xVal" : "cat", model.categories);
  SeriesData(series, xy ? "yVal" : "val", model.values);
  Flag(series, "smooth", kSeriesOrder, model.smooth);
}

// <c:tx><c:strRef><c:f>'EX1'!$B$1</c:f></c:strRef></c:tx> or <c:tx><c:v>name</c:v></c:tx>
void Writer::SeriesName(pugi::xml_node series, const chart::Series &model) {
  // Starts from nothing, so a cached name cannot outlive its reference. A reference takes
  // precedence over a literal name, and with both empty the series has no c:tx.
  RemoveChildren(series, "tx");
  if (!model.name_reference.empty()) {
    EnsureC(series, "tx", kSeriesOrder)
        .append_child(names().Chart("strRef").c_str())
        .append_child(names().Chart("f").c_str())
        .text()
        .set(chart_xml::XmlSafeText(model.name_reference).c_str());
  } else if (!model.name.empty()) {
    EnsureC(series, "tx", kSeriesOrder)
        .append_child(names().Chart("v").c_str())
        .text()
        .set(chart_xml::XmlSafeText(model.name).c_str());
  }
}

// <c:cat|c:val><c:numRef|c:strRef><c:f>reference</c:f></…></…>, no cached values: the
// application reads the cells when it opens the file.
void Writer::SeriesData(pugi::xml_node series, std::string_view element,
                        const DataReference &data) {
  // An unchanged reference returns here and keeps the element with any cached values it holds.
  if (ReadDataReference(Child(series, element)) == data) return;
  RemoveChildren(series, element);
  if (data.empty()) return;
  EnsureC(series, element, kSeriesOrder)
      .append_child(names().Chart(data.text ? "strRef" : "numRef").c_str())
      .append_child(names().Chart("f").c_str())
      .text()
      .set(chart_xml::XmlSafeText(data.formula).c_str());
}

void Writer::Marker(pugi::xml_node series, const std::optional<chart::Marker> &marker) {
  if (ReadMarker(Child(series, "marker")) == marker) return;
  // No marker in the model removes the element and leaves the choice to the application, whereas
  // MarkerSymbol::None goes on to write the symbol "none".
  if (!marker) {
    RemoveChildren(series, "marker");
    return;
  }
  pugi::xml_node element = EnsureC(series, "marker", kSeriesOrder);
  Enumerated(element, "symbol", kMarkerOrder, marker->symbol, kMarkerSymbolTokens);
  Number(element, "size", kMarkerOrder,
         marker->size ? std::optional<double>(*marker->size) : std::nullopt);
  ShapeProperties(element, kMarkerOrder, marker->format);
}

void Writer::AxisIds(pugi::xml_node group, const std::vector<std::uint32_t> &ids) {
  // The lists are compared in order, so the same ids in another sequence are written anew.
  if (ReadChartGroup(group).axis_ids == ids) return;
  RemoveChildren(group, "axId");
  for (const std::uint32_t id : ids) {
    pugi::xml_node element = group.append_child(names().Chart("axId").c_str());
    element.append_attribute("val") = std::to_string(id).c_str();
    // append_child puts the id last, behind an extLst if the group has one; this gives it its
    // place by rank.
    chart_xml::PlaceChild(group, element, kGroupOrder);
  }
}

// Renaming an axis drops the children its new type may not hold: a date axis has no text
// category axis' label settings, a value axis no time units.
void Writer::AxisKind(pugi::xml_node axis, chart::AxisKind kind) {
  if (AxisKindOf(LocalName(axis)) == kind) return;
  // The element is renamed and not rebuilt, so children shared by the axis types, such as the
  // title, scaling and formatting, stay as they are.
  axis.set_name(names().Chart(AxisElement(kind)).c_str());
  static const ChildOrder kCategoryOnly = {"lblAlgn", "tickLblSkip", "tickMarkSkip",
                                           "noMultiLvlLbl"};
  static const ChildOrder kDateOnly = {"baseTimeUnit", "majorTimeUnit", "minorTimeUnit"};
  static const ChildOrder kValueOnly = {"crossBetween", "dispUnits"};
  static const ChildOrder kNotOnValue = {"auto", "lblOffset"};
  if (kind != AxisKind::Category) RemoveAll(axis, kCategoryOnly);
  if (kind != AxisKind::Date) RemoveAll(axis, kDateOnly);
  if (kind != AxisKind::Value) RemoveAll(axis, kValueOnly);
  // auto and lblOffset are shared by category and date axes, so they need a test of their own.
  // Turning a category axis into a date axis keeps them; turning it into a value axis removes
  // them.
  if (kind == AxisKind::Value || kind == AxisKind::Series) RemoveAll(axis, kNotOnValue);
}

void Writer::Scaling(pugi::xml_node axis, const chart::Axis &model) {
  // Read once before any change, so the orientation test below still compares with the file's
  // original state.
  const chart::Axis read = ReadAxis(axis);
  if (read.log_base == model.log_base && read.reversed == model.reversed &&
      read.maximum == model.maximum && read.minimum == model.minimum) {
    return;
  }
  pugi::xml_node scaling = EnsureC(axis, "scaling", kAxisOrder);
  Number(scaling, "logBase", kScalingOrder, model.log_base);
  // reversed is a plain bool, so the orientation is written only when it changes and is not added
  // for an ordinary axis.
  if (read.reversed != model.reversed) {
    SetVal(scaling, "orientation", kScalingOrder, model.reversed ? "maxMin" : "minMax");
  }
  Number(scaling, "max", kScalingOrder, model.maximum);
  Number(scaling, "min", kScalingOrder, model.minimum);
}

void Writer::Gridlines(pugi::xml_node axis, std::string_view local,
                       const std::optional<chart::Gridlines> &gridlines) {
  if (ReadGridlines(Child(axis, local)) == gridlines) return;
  if (!gridlines) {
    RemoveChildren(axis, local);
    return;
  }
  pugi::xml_node element = EnsureC(axis, local, kAxisOrder);
  pugi::xml_node properties = Child(element, "spPr");
  // The model's gridlines know only a line. Taking the existing format and exchanging just its
  // line keeps ShapeProperties from removing a fill stated there.
  ShapeFormat format = ReadShapeFormat(properties);
  format.line = gridlines->line;
  ShapeProperties(element, kGridlinesOrder, format);
}

void Writer::NumberFormat(pugi::xml_node axis, const std::optional<chart::NumberFormat> &format) {
  if (ReadNumberFormat(Child(axis, "numFmt")) == format) return;
  if (!format) {
    RemoveChildren(axis, "numFmt");
    return;
  }
  pugi::xml_node element = EnsureC(axis, "numFmt", kAxisOrder);
  // Code and link are written together, since the element states both even if only one of them
  // changed.
  SetAttribute(element, "formatCode", format->code);
  SetAttribute(element, "sourceLinked", format->source_linked ? "1" : "0");
}

// c:crosses or c:crossesAt: the two are a choice, one replaces the other.
void Writer::Crossing(pugi::xml_node axis, const std::optional<AxisCrossing> &crossing) {
  if (ReadCrossing(axis) == crossing) return;
  // Both are removed before either is written, so switching from a fixed value to a token cannot
  // leave the two side by side.
  RemoveChildren(axis, "crosses");
  RemoveChildren(axis, "crossesAt");
  if (!crossing) return;
  // At has no row in kCrossesTokens and would give an empty token, which is why it takes its own
  // path with the number.
  if (crossing->kind == CrossingKind::At) {
    SetVal(axis, "crossesAt", kAxisOrder, XmlNumber(crossing->at));
  } else {
    SetVal(axis, "crosses", kAxisOrder, std::string(ToToken(kCrossesTokens, crossing->kind)));
  }
}

void Writer::DisplayUnits(pugi::xml_node axis, const chart::Axis &model) {
  const auto &want = model.display_units;
  if (ReadAxis(axis).display_units == want) return;
  if (!want) {
    RemoveChildren(axis, "dispUnits");
    return;
  }
  pugi::xml_node units = EnsureC(axis, "dispUnits", kAxisOrder);
  if (want->unit == DisplayUnit::Custom) {
    // The unit elements are alternatives, so each branch removes the other one before setting its
    // own.
    RemoveChildren(units, "builtInUnit");
    SetVal(units, "custUnit", kDisplayUnitsOrder, XmlNumber(want->custom));
  } else {
    RemoveChildren(units, "custUnit");
    SetVal(units, "builtInUnit", kDisplayUnitsOrder,
           std::string(ToToken(kDisplayUnitTokens, want->unit)));
  }
  if (!want->label) {
    RemoveChildren(units, "dispUnitsLbl");
  } else {
    // Only ensured, so an existing label keeps its own layout and text; a new one is left empty.
    EnsureC(units, "dispUnitsLbl", kDisplayUnitsOrder);
  }
}

void Writer::Axis(pugi::xml_node axis, const chart::Axis &model) {
  // Compares the whole axis first, so an axis that was not edited costs one reading and no change.
  if (ReadAxis(axis) == model) return;
  // Comes before the other steps: it removes children the new type may not hold, and what the
  // model states for that type is then written into the renamed element.
  AxisKind(axis, model.kind);
  Scaling(axis, model);
  if (ReadFlag(axis, "delete").value_or(false) != model.deleted) {
    SetVal(axis, "delete", kAxisOrder, model.deleted ? "1" : "0");
  }
  Enumerated(axis, "axPos", kAxisOrder, std::optional<AxisPosition>(model.position),
             kAxisPositionTokens);
  Gridlines(axis, "majorGridlines", model.major_gridlines);
  Gridlines(axis, "minorGridlines", model.minor_gridlines);
  // An axis at the left or right runs vertically, and this is passed on for the title text that is
  // written anew.
  const bool vertical =
      model.position == AxisPosition::Left || model.position == AxisPosition::Right;
  Title(axis, kAxisOrder, model.title, vertical);
  NumberFormat(axis, model.number_format);
  Enumerated(axis, "majorTickMark", kAxisOrder, model.major_tick_mark, kTickMarkTokens);
  Enumerated(axis, "minorTickMark", kAxisOrder, model.minor_tick_mark, kTickMarkTokens);
  Enumerated(axis, "tickLblPos", kAxisOrder, model.tick_label_position, kTickLabelPositionTokens);
  ShapeProperties(axis, kAxisOrder, model.format);
  TextProperties(axis, kAxisOrder, model.tick_font, model.tick_label_rotation);
  // A missing crossAx compares as unequal to any id, so it is added here as well.
  if (chart_xml::ChildNumber(axis, "crossAx") != model.cross_axis_id) {
    SetVal(axis, "crossAx", kAxisOrder, std::to_string(model.cross_axis_id));
  }
  Crossing(axis, model.crossing);
  Enumerated(axis, "crossBetween", kAxisOrder, model.cross_between, kCrossBetweenTokens);
  // Written for date axes only. On a category axis a c:auto already in the file stays, and
  // AxisKind has removed it from the other types.
  if (model.kind == AxisKind::Date) Flag(axis, "auto", kAxisOrder, model.automatic_kind);
  Enumerated(axis, "baseTimeUnit", kAxisOrder, model.base_time_unit, kTimeUnitTokens);
  Number(axis, "majorUnit", kAxisOrder, model.major_unit);
  Enumerated(axis, "majorTimeUnit", kAxisOrder, model.major_time_unit, kTimeUnitTokens);
  Number(axis, "minorUnit", kAxisOrder, model.minor_unit);
  Enumerated(axis, "minorTimeUnit", kAxisOrder, model.minor_time_unit, kTimeUnitTokens);
  DisplayUnits(axis, model);
}

} // namespace

// Edits the given c:chartSpace element in place; saving the document is left to the caller.
void WriteChart(const ChartModel &model, pugi::xml_node chart_space,
                const ChartWriteContext &context) {
  Writer(context).ChartSpace(chart_space, model);
}

// Builds a complete part from the model alone, with the root, prefixes and minimum content that
// WriteChart expects, and returns it as UTF-8 text.
std::string WriteChartPart(const ChartModel &model) {
  pugi::xml_document document;
  // With a declaration node in the document, pugixml saves this one and does not add its own.
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  declaration.append_attribute("standalone") = "yes";
  pugi::xml_node root = document.append_child("c:chartSpace");
  root.append_attribute("xmlns:c") = "http://schemas.openxmlformats.org/drawingml/2006/chart";
  root.append_attribute("xmlns:a") = "http://schemas.openxmlformats.org/drawingml/2006/main";
  root.append_attribute("xmlns:r") =
      "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  // The empty c:layout gives InsertInPlotArea its anchor, so the first group comes after it as the
  // schema demands.
  root.append_child("c:chart").append_child("c:plotArea").append_child("c:layout");
  // The prefixes have to match the xmlns declarations above. There is no series template, so new
  // series start as bare c:ser elements.
  WriteChart(model, root, {{"c:", "a:"}, {}});
  std::ostringstream out;
  // Raw format adds no indentation or line breaks, and the encoding agrees with the one named in
  // the declaration.
  document.save(out, "", pugi::format_raw, pugi::encoding_utf8);
  return out.str();
}

} // namespace trevallo::workbook::drawingml
