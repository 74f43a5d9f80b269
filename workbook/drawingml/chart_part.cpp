#include "workbook/drawingml/chart_part.h"

#include <algorithm>
#include <sstream>

#include <pugixml.hpp>

#include "workbook/chart/chart_xml.h"
#include "workbook/drawingml/chart_reader.h"
#include "workbook/drawingml/chart_writer.h"
#include "workbook/model/errors.h"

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

// Chart parts nest some 20 elements deep; far more is a damaged or hostile part.
constexpr std::size_t kMaxElementDepth = 256;

std::size_t ElementDepth(const pugi::xml_document &document) {
  std::size_t depth = 0, deepest = 0;
  pugi::xml_node current = document.first_child();
  while (current) {
    if (current.first_child()) {
      current = current.first_child();
      deepest = std::max(deepest, ++depth);
      continue;
    }
    while (current && !current.next_sibling()) {
      current = current.parent();
      if (depth > 0) --depth;
    }
    if (current) current = current.next_sibling();
  }
  return deepest;
}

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
  mutable pugi::xml_document document;
  chart_xml::Prefixes names;
  pugi::xml_document series_template; // c:ser with the template's first series' formatting

  void Parse(std::string_view xml, const std::string &part_name);
  void KeepSeriesTemplate();
};

void ChartPart::Xml::Parse(std::string_view xml, const std::string &part_name) {
  const unsigned flags =
      pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;
  const pugi::xml_parse_result parsed =
      document.load_buffer(xml.data(), xml.size(), flags, pugi::encoding_auto);
  if (!parsed) {
    throw FileFormatError(part_name, std::string("图表 XML 无法解析（第 ") +
                                         std::to_string(parsed.offset) + " 字节：" +
                                         parsed.description() + "）");
  }
  if (ElementDepth(document) > kMaxElementDepth) {
    throw FileFormatError(part_name,
                          "图表 XML 的元素嵌套超过 " + std::to_string(kMaxElementDepth) + " 层");
  }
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
  pugi::xml_node declaration = document.first_child();
  if (declaration.type() != pugi::node_declaration) {
    declaration = document.prepend_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("standalone") = "yes";
  }
  // Whatever the template was encoded in, the part is written back as UTF-8.
  pugi::xml_attribute encoding = declaration.attribute("encoding");
  if (!encoding) {
    const pugi::xml_attribute version = declaration.attribute("version");
    encoding = version ? declaration.insert_attribute_after("encoding", version)
                       : declaration.append_attribute("encoding");
  }
  encoding.set_value("UTF-8");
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
  std::ostringstream out;
  xml_->document.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return out.str();
}

} // namespace trevallo::workbook
