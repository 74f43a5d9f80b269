#include "workbook/chart/chart_part.h"

#include <algorithm>
#include <sstream>

#include "workbook/chart/chart_axes.h"
#include "workbook/chart/chart_text.h"
#include "workbook/chart/chart_xml.h"
#include "workbook/chart/value_conversion.h"
#include "workbook/model/cell_reference.h"
#include "workbook/model/errors.h"
#include "workbook/xml/xml_reader.h"
#include "workbook/xml/xml_writer.h"

namespace trevallo::workbook {

using chart_xml::Child;
using chart_xml::LocalName;
using chart_xml::Prefixes;

namespace {

constexpr const char *kChartNamespace = "http://schemas.openxmlformats.org/drawingml/2006/chart";
constexpr const char *kDrawingNamespace = "http://schemas.openxmlformats.org/drawingml/2006/main";

// The children of a series that say how it looks, not which data it shows: what a series made
// like the template's first series takes over.
constexpr std::string_view kSeriesFormatting[] = {"spPr",   "invertIfNegative", "pictureOptions",
                                                  "marker", "explosion",        "dLbls",
                                                  "shape",  "bubble3D",         "smooth"};

// Children of a chart group that come before its series.
constexpr std::string_view kBeforeSeries[] = {
    "barDir", "grouping", "varyColors", "scatterStyle", "radarStyle", "wireframe", "ofPieType"};

template <std::size_t N> bool OneOf(std::string_view local, const std::string_view (&names)[N]) {
  return std::find(std::begin(names), std::end(names), local) != std::end(names);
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

// Scatter and bubble series hold their data in c:xVal/c:yVal, all others in c:cat/c:val.
bool HasXYData(const pugi::xml_node &series) {
  const auto group = LocalName(series.parent());
  return group == "scatterChart" || group == "bubbleChart";
}

std::optional<long long> SeriesNumber(const pugi::xml_node &series, std::string_view element) {
  const auto value = chart_xml::ChildNumber(series, element);
  if (!value) return std::nullopt;
  return static_cast<long long>(*value);
}

// The formula of a reference under c:tx, c:cat or c:val (numRef, strRef or multiLvlStrRef).
std::string ReferenceFormula(const pugi::xml_node &data) {
  for (const std::string_view kind : {"numRef", "strRef", "multiLvlStrRef"}) {
    if (pugi::xml_node reference = Child(data, kind)) return Child(reference, "f").text().get();
  }
  return "";
}

// What SetSourceData binds one series to.
struct SeriesBinding {
  std::string name_reference;
  std::string categories;
  std::string values;
  bool text_categories = false;
};

CellArea ColumnArea(std::uint32_t column, std::uint32_t first_row, std::uint32_t last_row) {
  CellArea area;
  area.first_column = area.last_column = column;
  area.first_row = first_row - 1;
  area.last_row = last_row - 1;
  return area;
}

} // namespace

struct ChartPart::Impl {
  std::string source; // the part's text, which the parsed tree points into
  pugi::xml_document document;
  std::string part_name;
  Prefixes names;
  // The template's first series, its formatting only: the model of every series made later.
  pugi::xml_document series_model;

  pugi::xml_node Root() const { return document.document_element(); }
  pugi::xml_node Chart() const { return Child(Root(), "chart"); }
  pugi::xml_node PlotArea() const { return Child(Chart(), "plotArea"); }

  void Parse(std::string_view xml);
  void KeepSeriesModel();

  std::vector<pugi::xml_node> AllSeries() const;
  pugi::xml_node SeriesAt(std::size_t index, const char *operation) const;
  pugi::xml_node MakeSeries(const char *operation);
  void BindSeries(pugi::xml_node series, const SeriesBinding &binding);
  void RemoveEmptyGroups();

  void WriteSeriesNameReference(pugi::xml_node series, const std::string &reference);
  void WriteSeriesLiteralName(pugi::xml_node series, const std::string &name);
  void WriteSeriesData(pugi::xml_node series, bool categories, const std::string &reference,
                       bool text);
  void WriteLegend(bool shown);
  void WriteChartTitle(const std::string &text);
  void WriteAxisTitle(pugi::xml_node axis, const std::string &text);
  void WriteDateSystem(DateSystem dates);
};

void ChartPart::Impl::Parse(std::string_view xml) {
  // Parsed in place, so the tree points into a copy of its own.
  source.assign(xml);
  ParseXmlPart(document, source, part_name, part_name);
  pugi::xml_node root = Root();
  const auto chart_prefix = DeclaredPrefix(root, kChartNamespace);
  if (!root || LocalName(root) != "chartSpace" || !chart_prefix ||
      std::string_view(root.name()) != *chart_prefix + "chartSpace") {
    throw FileFormatError(part_name, "不是图表部件（根元素应为 c:chartSpace）");
  }
  names.chart = *chart_prefix;
  if (!Child(root, "chart") || !PlotArea()) {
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

void ChartPart::Impl::KeepSeriesModel() {
  pugi::xml_node model = series_model.append_child(names.Chart("ser").c_str());
  const auto series = AllSeries();
  if (series.empty()) return;
  for (pugi::xml_node child = series.front().first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element && OneOf(LocalName(child), kSeriesFormatting)) {
      model.append_copy(child);
    }
  }
}

std::vector<pugi::xml_node> ChartPart::Impl::AllSeries() const {
  std::vector<pugi::xml_node> series;
  for (const pugi::xml_node &group : chart_xml::ChartGroups(PlotArea())) {
    for (pugi::xml_node child = group.first_child(); child; child = child.next_sibling()) {
      if (child.type() == pugi::node_element && LocalName(child) == "ser") series.push_back(child);
    }
  }
  return series;
}

pugi::xml_node ChartPart::Impl::SeriesAt(std::size_t index, const char *operation) const {
  const auto series = AllSeries();
  if (index < 1 || index > series.size()) {
    throw AutomationError("Series", std::string(operation) + "：系列 " + std::to_string(index) +
                                        " 不存在（图表有 " + std::to_string(series.size()) +
                                        " 个系列）");
  }
  return series[index - 1];
}

// A new series at the end of the first chart group, numbered after every series of the chart and
// formatted like the template's first series.
pugi::xml_node ChartPart::Impl::MakeSeries(const char *operation) {
  const auto groups = chart_xml::ChartGroups(PlotArea());
  if (groups.empty()) throw AutomationError(operation, "图表中没有可以添加系列的图表组");
  pugi::xml_node group = groups.front();
  long long next_index = 0, next_order = 0;
  for (const pugi::xml_node &series : AllSeries()) {
    next_index = std::max(next_index, SeriesNumber(series, "idx").value_or(-1) + 1);
    next_order = std::max(next_order, SeriesNumber(series, "order").value_or(-1) + 1);
  }
  pugi::xml_node anchor;
  for (pugi::xml_node child = group.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    const auto local = LocalName(child);
    if (local == "ser" || OneOf(local, kBeforeSeries)) anchor = child;
  }
  const pugi::xml_node model = series_model.first_child();
  pugi::xml_node series =
      anchor ? group.insert_copy_after(model, anchor) : group.prepend_copy(model);
  chart_xml::SetVal(series, names, "idx", chart_xml::kSeriesOrder, std::to_string(next_index));
  chart_xml::SetVal(series, names, "order", chart_xml::kSeriesOrder, std::to_string(next_order));
  return series;
}

// <c:tx><c:strRef><c:f>'EX1'!$B$1</c:f></c:strRef></c:tx>
void ChartPart::Impl::WriteSeriesNameReference(pugi::xml_node series,
                                               const std::string &reference) {
  chart_xml::RemoveChildren(series, "tx");
  pugi::xml_node tx = chart_xml::EnsureChild(series, names, "tx", chart_xml::kSeriesOrder);
  tx.append_child(names.Chart("strRef").c_str())
      .append_child(names.Chart("f").c_str())
      .text()
      .set(chart_xml::XmlSafeText(reference).c_str());
}

// <c:tx><c:v>name</c:v></c:tx>
void ChartPart::Impl::WriteSeriesLiteralName(pugi::xml_node series, const std::string &name) {
  chart_xml::RemoveChildren(series, "tx");
  pugi::xml_node tx = chart_xml::EnsureChild(series, names, "tx", chart_xml::kSeriesOrder);
  tx.append_child(names.Chart("v").c_str()).text().set(chart_xml::XmlSafeText(name).c_str());
}

// <c:cat|c:val><c:numRef|c:strRef><c:f>reference</c:f></…></…>, no cached values: the
// application reads the cells when it opens the file.
void ChartPart::Impl::WriteSeriesData(pugi::xml_node series, bool categories,
                                      const std::string &reference, bool text) {
  const bool xy = HasXYData(series);
  const std::string_view element = categories ? (xy ? "xVal" : "cat") : (xy ? "yVal" : "val");
  chart_xml::RemoveChildren(series, element);
  pugi::xml_node data = chart_xml::EnsureChild(series, names, element, chart_xml::kSeriesOrder);
  data.append_child(names.Chart(text ? "strRef" : "numRef").c_str())
      .append_child(names.Chart("f").c_str())
      .text()
      .set(chart_xml::XmlSafeText(reference).c_str());
}

void ChartPart::Impl::BindSeries(pugi::xml_node series, const SeriesBinding &binding) {
  if (binding.name_reference.empty()) {
    chart_xml::RemoveChildren(series, "tx");
  } else {
    WriteSeriesNameReference(series, binding.name_reference);
  }
  if (binding.categories.empty()) {
    chart_xml::RemoveChildren(series, HasXYData(series) ? "xVal" : "cat");
  } else {
    WriteSeriesData(series, true, binding.categories, binding.text_categories);
  }
  WriteSeriesData(series, false, binding.values, false);
}

// A chart group other than the first that lost its last series goes, with the axes no remaining
// group uses, as Excel drops an emptied secondary plot.
void ChartPart::Impl::RemoveEmptyGroups() {
  pugi::xml_node plot_area = PlotArea();
  const auto groups = chart_xml::ChartGroups(plot_area);
  std::vector<std::string> dropped_axes;
  for (std::size_t g = 1; g < groups.size(); ++g) {
    if (Child(groups[g], "ser")) continue;
    for (pugi::xml_node child = groups[g].first_child(); child; child = child.next_sibling()) {
      if (LocalName(child) == "axId") dropped_axes.emplace_back(child.attribute("val").value());
    }
    plot_area.remove_child(groups[g]);
  }
  if (dropped_axes.empty()) return;
  std::vector<std::string> used_axes;
  for (const pugi::xml_node &group : chart_xml::ChartGroups(plot_area)) {
    for (pugi::xml_node child = group.first_child(); child; child = child.next_sibling()) {
      if (LocalName(child) == "axId") used_axes.emplace_back(child.attribute("val").value());
    }
  }
  for (const std::string &id : dropped_axes) {
    if (std::find(used_axes.begin(), used_axes.end(), id) != used_axes.end()) continue;
    for (pugi::xml_node child = plot_area.first_child(); child;) {
      const pugi::xml_node next = child.next_sibling();
      const auto local = LocalName(child);
      const bool axis =
          local == "catAx" || local == "dateAx" || local == "valAx" || local == "serAx";
      if (axis && Child(child, "axId").attribute("val").value() == id)
        plot_area.remove_child(child);
      child = next;
    }
  }
}

// <c:legend><c:legendPos val="r"/><c:overlay val="0"/></c:legend>, Excel's legend on the right.
void ChartPart::Impl::WriteLegend(bool shown) {
  const pugi::xml_node chart = Chart();
  if (!shown) {
    chart_xml::RemoveChildren(chart, "legend");
    return;
  }
  if (Child(chart, "legend")) return;
  pugi::xml_node legend = chart_xml::EnsureChild(chart, names, "legend", chart_xml::kChartOrder);
  chart_xml::SetVal(legend, names, "legendPos", chart_xml::kLegendOrder, "r");
  chart_xml::SetVal(legend, names, "overlay", chart_xml::kLegendOrder, "0");
}

// The chart title with c:autoTitleDeleted: without a title of its own and with it not deleted,
// a one-series chart would show the series name as its title.
void ChartPart::Impl::WriteChartTitle(const std::string &text) {
  const pugi::xml_node chart = Chart();
  if (text.empty()) {
    chart_xml::RemoveChildren(chart, "title");
    chart_xml::SetVal(chart, names, "autoTitleDeleted", chart_xml::kChartOrder, "1");
    return;
  }
  chart_text::SetTitle(chart, names, chart_xml::kChartOrder, text, false);
  chart_xml::SetVal(chart, names, "autoTitleDeleted", chart_xml::kChartOrder, "0");
}

void ChartPart::Impl::WriteAxisTitle(pugi::xml_node axis, const std::string &text) {
  if (text.empty()) {
    chart_xml::RemoveChildren(axis, "title");
    return;
  }
  const auto position = chart_xml::ChildVal(axis, "axPos").value_or("");
  const bool vertical = position == "l" || position == "r";
  chart_text::SetTitle(axis, names, chart_xml::kAxisOrder, text, vertical);
}

// c:date1904: the chart's serials are those of the workbook it sits in.
void ChartPart::Impl::WriteDateSystem(DateSystem dates) {
  const pugi::xml_node root = Root();
  if (dates == DateSystem::Date1904) {
    chart_xml::SetVal(root, names, "date1904", chart_xml::kChartSpaceOrder, "1");
  } else if (chart_xml::ChildFlag(root, "date1904", false)) {
    chart_xml::SetVal(root, names, "date1904", chart_xml::kChartSpaceOrder, "0");
  }
}

ChartPart::ChartPart(std::string_view xml, const std::string &part_name)
    : impl_(std::make_unique<Impl>()) {
  impl_->part_name = part_name;
  impl_->Parse(xml);
  impl_->KeepSeriesModel();
}

ChartPart::~ChartPart() = default;
ChartPart::ChartPart(ChartPart &&other) noexcept = default;
ChartPart &ChartPart::operator=(ChartPart &&other) noexcept = default;

ChartPart::ChartPart(const ChartPart &other) : impl_(std::make_unique<Impl>()) {
  impl_->document.reset(other.impl_->document);
  impl_->part_name = other.impl_->part_name;
  impl_->names = other.impl_->names;
  impl_->series_model.reset(other.impl_->series_model);
}

ChartPart &ChartPart::operator=(const ChartPart &other) {
  if (this != &other) {
    ChartPart copy(other);
    std::swap(impl_, copy.impl_);
  }
  return *this;
}

std::string ChartPart::ToXml() const {
  // Whatever the template was encoded in, the part is written back as UTF-8.
  return WrittenXml(impl_->document);
}

void ChartPart::SetSourceData(const SourceColumns &source) {
  const std::uint32_t first_row = source.header_row ? 2 : 1;
  std::vector<SeriesBinding> bindings;
  if (source.last_row >= first_row) {
    const auto reference = [&](std::uint32_t column, std::uint32_t from, std::uint32_t to) {
      return AbsoluteReference(source.sheet_name, ColumnArea(column, from, to));
    };
    const auto name_of = [&](std::uint32_t column) {
      return source.header_row ? reference(column, 1, 1) : std::string();
    };
    if (source.category_column) {
      bindings.push_back({name_of(1), reference(0, first_row, source.last_row),
                          reference(1, first_row, source.last_row), source.text_categories});
    } else {
      for (std::uint32_t column = 0; column < 2; ++column) {
        bindings.push_back({name_of(column), "", reference(column, first_row, source.last_row)});
      }
    }
  }
  const auto series = impl_->AllSeries();
  for (std::size_t k = 0; k < bindings.size(); ++k) {
    // A series the chart has keeps its own formatting, as Excel keeps it; more are made new.
    const pugi::xml_node target =
        k < series.size() ? series[k] : impl_->MakeSeries("Chart.SetSourceData");
    impl_->BindSeries(target, bindings[k]);
  }
  for (std::size_t k = bindings.size(); k < series.size(); ++k) {
    series[k].parent().remove_child(series[k]);
  }
  impl_->RemoveEmptyGroups();
}

void ChartPart::NewSeries() { impl_->MakeSeries("SeriesCollection.NewSeries"); }

std::size_t ChartPart::SeriesCount() const { return impl_->AllSeries().size(); }

void ChartPart::SetSeriesXValues(std::size_t index, const std::string &reference) {
  const pugi::xml_node series = impl_->SeriesAt(index, "XValues");
  if (reference.empty())
    throw AutomationError("Series.XValues", "不能设置类 Series 的 XValues 属性：引用为空");
  impl_->WriteSeriesData(series, true, reference, false);
}

void ChartPart::SetSeriesValues(std::size_t index, const std::string &reference) {
  const pugi::xml_node series = impl_->SeriesAt(index, "Values");
  if (reference.empty())
    throw AutomationError("Series.Values", "不能设置类 Series 的 Values 属性：引用为空");
  impl_->WriteSeriesData(series, false, reference, false);
}

void ChartPart::SetSeriesName(std::size_t index, const Value &name) {
  const pugi::xml_node series = impl_->SeriesAt(index, "Name");
  const std::string text = TextFromValue(name);
  if (text.empty())
    throw AutomationError("Series.Name", "不能设置类 Series 的 Name 属性：名称为空");
  impl_->WriteSeriesLiteralName(series, text);
}

void ChartPart::ChartWizard(ChartWizardArgument argument, const Value &value) {
  if (argument == ChartWizardArgument::HasLegend) {
    const auto shown = FlagFromValue(value);
    if (!shown) {
      throw AutomationError("Chart.ChartWizard",
                            "HasLegend 参数“" + TextFromValue(value) + "”不是逻辑值");
    }
    impl_->WriteLegend(*shown);
    return;
  }
  const std::string text = TextFromValue(value);
  if (argument == ChartWizardArgument::Title) {
    impl_->WriteChartTitle(text);
    return;
  }
  // A chart without that axis (a pie) has no title to set: ChartWizard passes over it.
  const auto axes = chart_axes::FindAxes(impl_->PlotArea(), xlPrimary);
  const pugi::xml_node axis =
      argument == ChartWizardArgument::ValueTitle ? axes.value : axes.category;
  if (axis) impl_->WriteAxisTitle(axis, text);
}

bool ChartPart::HasAxis(XlAxisType type, XlAxisGroup group) const {
  const auto axes = chart_axes::FindAxes(impl_->PlotArea(), group);
  return chart_axes::IsShown(type == xlCategory ? axes.category : axes.value);
}

std::string ChartPart::FirstChartGroupKind() const {
  const auto groups = chart_xml::ChartGroups(impl_->PlotArea());
  return groups.empty() ? std::string() : std::string(chart_xml::LocalName(groups.front()));
}

void ChartPart::SetAxisProperty(XlAxisType type, XlAxisGroup group, AxisProperty property,
                                const Value &value, DateSystem dates) {
  const pugi::xml_node plot_area = impl_->PlotArea();
  const auto axes = chart_axes::FindAxes(plot_area, group);
  const pugi::xml_node axis = type == xlCategory ? axes.category : axes.value;
  if (!chart_axes::IsShown(axis)) {
    throw AutomationError("Chart.Axes", "图表没有该坐标轴（类型 " + std::to_string(type) +
                                            "，坐标轴组 " + std::to_string(group) + "）");
  }
  chart_axes::SetAxisProperty({type, axis, chart_axes::CrossingAxis(plot_area, axis)}, property,
                              value, dates, impl_->names);
  impl_->WriteDateSystem(dates);
}

ChartState ChartPart::State() const {
  ChartState state;
  const pugi::xml_node chart = impl_->Chart();
  state.title = chart_text::TitleText(Child(chart, "title"));
  state.has_legend = static_cast<bool>(Child(chart, "legend"));
  for (const pugi::xml_node &series : impl_->AllSeries()) {
    SeriesState entry;
    const pugi::xml_node tx = Child(series, "tx");
    entry.name = Child(tx, "v").text().get();
    entry.name_reference = ReferenceFormula(tx);
    const bool xy = HasXYData(series);
    entry.categories = ReferenceFormula(Child(series, xy ? "xVal" : "cat"));
    entry.values = ReferenceFormula(Child(series, xy ? "yVal" : "val"));
    state.series.push_back(std::move(entry));
  }
  const pugi::xml_node plot_area = impl_->PlotArea();
  const auto axes = chart_axes::FindAxes(plot_area, xlPrimary);
  state.category_axis = chart_axes::ReadAxisState(
      {xlCategory, axes.category, chart_axes::CrossingAxis(plot_area, axes.category)});
  state.value_axis = chart_axes::ReadAxisState(
      {xlValue, axes.value, chart_axes::CrossingAxis(plot_area, axes.value)});
  return state;
}

} // namespace trevallo::workbook
