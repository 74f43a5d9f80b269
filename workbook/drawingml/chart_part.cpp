#include "workbook/drawingml/chart_part.h"

#include <algorithm>

#include <pugixml.hpp>

#include "workbook/drawingml/chart_reader.h"
#include "workbook/drawingml/chart_writer.h"
#include "workbook/drawingml/chart_xml.h"
#include "workbook/model/errors.h"
#include "workbook/xml/xml_reader.h"
#include "workbook/xml/xml_writer.h"

namespace trevallo::workbook {

using chart_xml::Child;
using chart_xml::LocalName;

namespace {

constexpr const char *kChartNamespace = "http://schemas.openxmlformats.org/drawingml/2006/chart";
constexpr const char *kDrawingNamespace = "http://schemas.openxmlformats.org/drawingml/2006/main";

// The children of a series that say how it looks, not which data it shows: what a series made
// like the template's first series takes over.
constexpr std::string_view kSeriesFormatting[] = {"spPr",   "invertIfNegative", "pictureOptions",
                                                  "marker", "explosion",        "dLbls",
                                                  "shape",  "bubble3D",         "smooth"};

// The prefix (with its colon) that `element` declares for `uri`, or nullopt.
std::optional<std::string> DeclaredPrefix(const pugi::xml_node &element, std::string_view uri) {
  for (const pugi::xml_attribute &attribute : element.attributes()) {
    const std::string_view name = attribute.name();
    if (attribute.value() != uri) continue;
    if (name == "xmlns") return std::string();
    if (name.substr(0, 6) == "xmlns:") return std::string(name.substr(6)) + ":";
  }
  return std::nullopt;
}

pugi::xml_node FirstSeries(const pugi::xml_node &plot_area) {
  for (const pugi::xml_node &group : chart_xml::ChartGroups(plot_area)) {
    if (pugi::xml_node series = Child(group, "ser")) return series;
  }
  return {};
}

} // namespace

struct ChartPart::Xml {
  // The part's XML as the model was last written into it. `mutable`: writing the model is what
  // reading the part out means, and it changes nothing the model says.
  std::string source; // the part's text, which the parsed tree points into
  mutable pugi::xml_document document;
  chart_xml::Prefixes names;
  pugi::xml_document series_template; // c:ser with the template's first series' formatting

  void Parse(std::string_view xml, const std::string &part_name);
  void KeepSeriesTemplate();
};

void ChartPart::Xml::Parse(std::string_view xml, const std::string &part_name) {
  // Parsed in place, so the tree points into a copy of its own.
  source.assign(xml);
  ParseXmlPart(document, source, part_name, part_name);
  pugi::xml_node root = document.document_element();
  const auto chart_prefix = DeclaredPrefix(root, kChartNamespace);
  if (!root || LocalName(root) != "chartSpace" || !chart_prefix ||
      std::string_view(root.name()) != *chart_prefix + "chartSpace") {
    throw FileFormatError(part_name, "不是图表部件（根元素应为 c:chartSpace）");
  }
  names.chart = *chart_prefix;
  if (!Child(Child(root, "chart"), "plotArea")) {
    throw FileFormatError(part_name, "图表部件缺少 c:chart/c:plotArea");
  }
  if (const auto drawing_prefix = DeclaredPrefix(root, kDrawingNamespace)) {
    names.drawing = *drawing_prefix;
  } else {
    // Titles written later need the drawing namespace; declare it under a prefix not yet taken.
    std::string prefix = "a";
    while (root.attribute(("xmlns:" + prefix).c_str()))
      prefix += "a";
    root.append_attribute(("xmlns:" + prefix).c_str()) = kDrawingNamespace;
    names.drawing = prefix + ":";
  }
}

void ChartPart::Xml::KeepSeriesTemplate() {
  pugi::xml_node kept = series_template.append_child(names.Chart("ser").c_str());
  const pugi::xml_node first =
      FirstSeries(Child(Child(document.document_element(), "chart"), "plotArea"));
  for (pugi::xml_node child = first.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element &&
        std::find(std::begin(kSeriesFormatting), std::end(kSeriesFormatting), LocalName(child)) !=
            std::end(kSeriesFormatting)) {
      kept.append_copy(child);
    }
  }
}

ChartPart::ChartPart(std::string_view xml, const std::string &part_name)
    : xml_(std::make_unique<Xml>()) {
  xml_->Parse(xml, part_name);
  xml_->KeepSeriesTemplate();
  model_ = drawingml::ReadChart(xml_->document.document_element());
  // The template's series as a lone series of its group reads as the template's formatting.
  pugi::xml_document holder;
  pugi::xml_node group = holder.append_child("c:lineChart");
  series_template_ = drawingml::ReadSeries(group.append_copy(xml_->series_template.first_child()));
}

ChartPart::ChartPart(chart::ChartModel model, const std::string &part_name)
    : ChartPart(drawingml::WriteChartPart(model), part_name) {
  model_ = std::move(model);
}

ChartPart::~ChartPart() = default;
ChartPart::ChartPart(ChartPart &&other) noexcept = default;
ChartPart &ChartPart::operator=(ChartPart &&other) noexcept = default;

ChartPart::ChartPart(const ChartPart &other)
    : model_(other.model_), series_template_(other.series_template_),
      xml_(std::make_unique<Xml>()) {
  xml_->document.reset(other.xml_->document);
  xml_->names = other.xml_->names;
  xml_->series_template.reset(other.xml_->series_template);
}

ChartPart &ChartPart::operator=(const ChartPart &other) {
  if (this != &other) {
    ChartPart copy(other);
    std::swap(model_, copy.model_);
    std::swap(series_template_, copy.series_template_);
    std::swap(xml_, copy.xml_);
  }
  return *this;
}

std::string ChartPart::ToXml() const {
  drawingml::WriteChart(model_, xml_->document.document_element(),
                        {xml_->names, xml_->series_template.first_child()});
  // Whatever the template was encoded in, the part is written back as UTF-8.
  return WrittenXml(xml_->document);
}

} // namespace trevallo::workbook
