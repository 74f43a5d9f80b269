#include "tests/workbook/support/chart_test_support.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace trevallo::workbook::testing {

std::string ReadChartFixture(const std::string &file_name) {
  const std::string path = std::string(TREVALLO_FIXTURES) + "/charts/" + file_name;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

ChartPart LoadChartFixture(const std::string &file_name) {
  return ChartPart(ReadChartFixture(file_name), "xl/charts/" + file_name);
}

pugi::xml_document ParseXml(const ChartPart &part) {
  pugi::xml_document xml;
  const std::string text = part.ToXml();
  const auto parsed = xml.load_buffer(text.data(), text.size());
  if (!parsed)
    throw std::runtime_error(std::string("written XML does not parse: ") + parsed.description());
  return xml;
}

std::string ValAt(const pugi::xml_document &xml, const std::string &xpath) {
  const pugi::xpath_node found = xml.select_node(xpath.c_str());
  if (!found) return "<absent>";
  return found.node().attribute("val").value();
}

std::size_t CountAt(const pugi::xml_document &xml, const std::string &xpath) {
  return xml.select_nodes(xpath.c_str()).size();
}

std::string TextAt(const pugi::xml_document &xml, const std::string &xpath) {
  const pugi::xpath_node found = xml.select_node(xpath.c_str());
  if (!found) return "<absent>";
  return found.node().text().get();
}

namespace {

// One place in a content model: the names that may stand there; `many` lets it repeat.
struct Slot {
  std::vector<std::string> names;
  bool many = false;
};
using Model = std::vector<Slot>;

Slot S(std::initializer_list<std::string> names, bool many = false) { return {names, many}; }

const std::vector<std::string> kChartGroups = {
    "c:areaChart",  "c:area3DChart",   "c:lineChart",      "c:line3DChart",
    "c:stockChart", "c:radarChart",    "c:scatterChart",   "c:pieChart",
    "c:pie3DChart", "c:doughnutChart", "c:barChart",       "c:bar3DChart",
    "c:ofPieChart", "c:surfaceChart",  "c:surface3DChart", "c:bubbleChart"};

Model AxisModel(std::initializer_list<std::string> after_crossing) {
  Model model = {S({"c:axId"}),          S({"c:scaling"}),        S({"c:delete"}),
                 S({"c:axPos"}),         S({"c:majorGridlines"}), S({"c:minorGridlines"}),
                 S({"c:title"}),         S({"c:numFmt"}),         S({"c:majorTickMark"}),
                 S({"c:minorTickMark"}), S({"c:tickLblPos"}),     S({"c:spPr"}),
                 S({"c:txPr"}),          S({"c:crossAx"}),        S({"c:crosses", "c:crossesAt"})};
  for (const std::string &name : after_crossing)
    model.push_back(S({name}));
  model.push_back(S({"c:extLst"}));
  return model;
}

// The content models of dml-chart.xsd for the elements the editor touches. A key "parent/child"
// is for a child element whose model depends on its parent.
const std::map<std::string, Model> &Models() {
  static const std::map<std::string, Model> models = [] {
    std::map<std::string, Model> m;
    m["c:chartSpace"] = {S({"c:date1904"}),       S({"c:lang"}),
                         S({"c:roundedCorners"}), S({"mc:AlternateContent"}),
                         S({"c:clrMapOvr"}),      S({"c:pivotSource"}),
                         S({"c:protection"}),     S({"c:chart"}),
                         S({"c:spPr"}),           S({"c:txPr"}),
                         S({"c:externalData"}),   S({"c:printSettings"}),
                         S({"c:userShapes"}),     S({"c:extLst"})};
    m["c:chart"] = {S({"c:title"}),        S({"c:autoTitleDeleted"}),
                    S({"c:pivotFmts"}),    S({"c:view3D"}),
                    S({"c:floor"}),        S({"c:sideWall"}),
                    S({"c:backWall"}),     S({"c:plotArea"}),
                    S({"c:legend"}),       S({"c:plotVisOnly"}),
                    S({"c:dispBlanksAs"}), S({"c:showDLblsOverMax"}),
                    S({"c:extLst"})};
    Slot groups;
    groups.names = kChartGroups;
    groups.many = true;
    m["c:plotArea"] = {
        S({"c:layout"}), groups,        S({"c:valAx", "c:catAx", "c:dateAx", "c:serAx"}, true),
        S({"c:dTable"}), S({"c:spPr"}), S({"c:extLst"})};
    m["c:lineChart"] = {S({"c:grouping"}),   S({"c:varyColors"}), S({"c:ser"}, true),
                        S({"c:dLbls"}),      S({"c:dropLines"}),  S({"c:hiLowLines"}),
                        S({"c:upDownBars"}), S({"c:marker"}),     S({"c:smooth"}),
                        S({"c:axId"}, true), S({"c:extLst"})};
    m["c:pieChart"] = {S({"c:varyColors"}), S({"c:ser"}, true), S({"c:dLbls"}),
                       S({"c:firstSliceAng"}), S({"c:extLst"})};
    m["c:lineChart/c:ser"] = {
        S({"c:idx"}),     S({"c:order"}),     S({"c:tx"}),    S({"c:spPr"}),
        S({"c:marker"}),  S({"c:dPt"}, true), S({"c:dLbls"}), S({"c:trendline"}, true),
        S({"c:errBars"}), S({"c:cat"}),       S({"c:val"}),   S({"c:smooth"}),
        S({"c:extLst"})};
    m["c:pieChart/c:ser"] = {S({"c:idx"}),       S({"c:order"}),     S({"c:tx"}),    S({"c:spPr"}),
                             S({"c:explosion"}), S({"c:dPt"}, true), S({"c:dLbls"}), S({"c:cat"}),
                             S({"c:val"}),       S({"c:extLst"})};
    m["c:ser/c:tx"] = {S({"c:strRef", "c:v"})};
    m["c:title/c:tx"] = {S({"c:strRef", "c:rich"})};
    m["c:cat"] = {S({"c:multiLvlStrRef", "c:numRef", "c:numLit", "c:strRef", "c:strLit"})};
    m["c:val"] = {S({"c:numRef", "c:numLit"})};
    m["c:numRef"] = {S({"c:f"}), S({"c:numCache"}), S({"c:extLst"})};
    m["c:strRef"] = {S({"c:f"}), S({"c:strCache"}), S({"c:extLst"})};
    m["c:catAx"] = AxisModel({"c:auto", "c:lblAlgn", "c:lblOffset", "c:tickLblSkip",
                              "c:tickMarkSkip", "c:noMultiLvlLbl"});
    m["c:dateAx"] = AxisModel({"c:auto", "c:lblOffset", "c:baseTimeUnit", "c:majorUnit",
                               "c:majorTimeUnit", "c:minorUnit", "c:minorTimeUnit"});
    m["c:valAx"] = AxisModel({"c:crossBetween", "c:majorUnit", "c:minorUnit", "c:dispUnits"});
    m["c:scaling"] = {S({"c:logBase"}), S({"c:orientation"}), S({"c:max"}), S({"c:min"}),
                      S({"c:extLst"})};
    m["c:title"] = {S({"c:tx"}),   S({"c:layout"}), S({"c:overlay"}),
                    S({"c:spPr"}), S({"c:txPr"}),   S({"c:extLst"})};
    m["c:legend"] = {S({"c:legendPos"}), S({"c:legendEntry"}, true),
                     S({"c:layout"}),    S({"c:overlay"}),
                     S({"c:spPr"}),      S({"c:txPr"}),
                     S({"c:extLst"})};
    m["c:dispUnits"] = {S({"c:custUnit", "c:builtInUnit"}), S({"c:dispUnitsLbl"}), S({"c:extLst"})};
    m["c:rich"] = {S({"a:bodyPr"}), S({"a:lstStyle"}), S({"a:p"}, true)};
    m["c:txPr"] = m["c:rich"];
    m["c:barChart"] = {S({"c:barDir"}),    S({"c:grouping"}),       S({"c:varyColors"}),
                       S({"c:ser"}, true), S({"c:dLbls"}),          S({"c:gapWidth"}),
                       S({"c:overlap"}),   S({"c:serLines"}, true), S({"c:axId"}, true),
                       S({"c:extLst"})};
    m["c:scatterChart"] = {S({"c:scatterStyle"}), S({"c:varyColors"}), S({"c:ser"}, true),
                           S({"c:dLbls"}),        S({"c:axId"}, true), S({"c:extLst"})};
    m["c:areaChart"] = {S({"c:grouping"}),  S({"c:varyColors"}), S({"c:ser"}, true), S({"c:dLbls"}),
                        S({"c:dropLines"}), S({"c:axId"}, true), S({"c:extLst"})};
    m["c:barChart/c:ser"] = {S({"c:idx"}),
                             S({"c:order"}),
                             S({"c:tx"}),
                             S({"c:spPr"}),
                             S({"c:invertIfNegative"}),
                             S({"c:pictureOptions"}),
                             S({"c:dPt"}, true),
                             S({"c:dLbls"}),
                             S({"c:trendline"}, true),
                             S({"c:errBars"}),
                             S({"c:cat"}),
                             S({"c:val"}),
                             S({"c:shape"}),
                             S({"c:extLst"})};
    m["c:scatterChart/c:ser"] = {
        S({"c:idx"}),           S({"c:order"}),     S({"c:tx"}),    S({"c:spPr"}),
        S({"c:marker"}),        S({"c:dPt"}, true), S({"c:dLbls"}), S({"c:trendline"}, true),
        S({"c:errBars"}, true), S({"c:xVal"}),      S({"c:yVal"}),  S({"c:smooth"}),
        S({"c:extLst"})};
    m["c:ser/c:marker"] = {S({"c:symbol"}), S({"c:size"}), S({"c:spPr"}), S({"c:extLst"})};
    m["c:majorGridlines"] = {S({"c:spPr"}), S({"c:extLst"})};
    m["c:minorGridlines"] = m["c:majorGridlines"];
    m["c:spPr"] = {
        S({"a:xfrm"}),
        S({"a:custGeom", "a:prstGeom"}),
        S({"a:noFill", "a:solidFill", "a:gradFill", "a:blipFill", "a:pattFill", "a:grpFill"}),
        S({"a:ln"}),
        S({"a:effectLst", "a:effectDag"}),
        S({"a:scene3d"}),
        S({"a:sp3d"}),
        S({"a:extLst"})};
    m["a:ln"] = {S({"a:noFill", "a:solidFill", "a:gradFill", "a:pattFill"}),
                 S({"a:prstDash", "a:custDash"}),
                 S({"a:round", "a:bevel", "a:miter"}),
                 S({"a:headEnd"}),
                 S({"a:tailEnd"}),
                 S({"a:extLst"})};
    m["a:p"] = {S({"a:pPr"}), S({"a:r", "a:br", "a:fld"}, true), S({"a:endParaRPr"})};
    const Model run_properties = {
        S({"a:ln"}),
        S({"a:noFill", "a:solidFill", "a:gradFill", "a:blipFill", "a:pattFill", "a:grpFill"}),
        S({"a:effectLst", "a:effectDag"}),
        S({"a:highlight"}),
        S({"a:uLnTx", "a:uLn"}),
        S({"a:uFillTx", "a:uFill"}),
        S({"a:latin"}),
        S({"a:ea"}),
        S({"a:cs"}),
        S({"a:sym"}),
        S({"a:hlinkClick"}),
        S({"a:hlinkMouseOver"}),
        S({"a:rtl"}),
        S({"a:extLst"})};
    m["a:rPr"] = run_properties;
    m["a:defRPr"] = run_properties;
    return m;
  }();
  return models;
}

std::string CheckChildren(const pugi::xml_node &element, const Model &model,
                          const std::string &key) {
  std::size_t position = 0;
  bool used = false;
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    const std::string name = child.name();
    std::size_t slot = position;
    while (slot < model.size()) {
      const auto &names = model[slot].names;
      if (std::find(names.begin(), names.end(), name) != names.end()) break;
      ++slot;
    }
    if (slot == model.size()) return key + ": " + name + " out of order or not allowed";
    if (slot == position && used && !model[slot].many) return key + ": " + name + " repeated";
    position = slot;
    used = true;
  }
  return "";
}

std::string CheckTree(const pugi::xml_node &element) {
  const std::string name = element.name();
  const std::string parent = element.parent().name();
  const auto &models = Models();
  auto model = models.find(parent + "/" + name);
  if (model == models.end()) model = models.find(name);
  if (model != models.end()) {
    const std::string fault = CheckChildren(element, model->second, model->first);
    if (!fault.empty()) return fault;
  }
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    const std::string fault = CheckTree(child);
    if (!fault.empty()) return fault;
  }
  return "";
}

} // namespace

std::string SchemaOrderFault(const pugi::xml_document &xml) {
  return CheckTree(xml.document_element());
}

} // namespace trevallo::workbook::testing
