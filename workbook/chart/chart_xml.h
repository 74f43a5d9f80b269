// Element helpers for chart parts: the children of a chart element in the order the chart schema
// gives them (Excel refuses a file whose elements are out of order), and the "val" attributes
// through which the schema states most settings.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace trevallo::workbook::chart_xml {

// The local names of an element's children, in schema order.
using ChildOrder = std::initializer_list<std::string_view>;

extern const ChildOrder kChartSpaceOrder;
extern const ChildOrder kChartOrder;
extern const ChildOrder kSeriesOrder; // every series type's children (line, bar, pie, scatter…)
extern const ChildOrder kAxisOrder;   // every axis type's children (catAx, dateAx, valAx, serAx)
extern const ChildOrder kScalingOrder;
extern const ChildOrder kTitleOrder;
extern const ChildOrder kLegendOrder;
extern const ChildOrder kDisplayUnitsOrder;

// The part of a qualified name after its prefix: "lineChart" for "c:lineChart".
std::string_view LocalName(const pugi::xml_node &node);

// The prefixes the part uses for the chart and the drawing namespace ("c:", "a:"; "" for a
// default namespace), so that new elements join the template's own spelling.
struct Prefixes {
  std::string chart;
  std::string drawing;
  std::string Chart(std::string_view local) const { return chart + std::string(local); }
  std::string Drawing(std::string_view local) const { return drawing + std::string(local); }
};

// The first element child of `parent` with that local name, or null.
pugi::xml_node Child(const pugi::xml_node &parent, std::string_view local);

// The child with that local name, made and placed in schema order when missing.
pugi::xml_node EnsureChild(pugi::xml_node parent, const Prefixes &names, std::string_view local,
                           ChildOrder order);

// Places an already made element child in schema order (moves it).
void PlaceChild(pugi::xml_node parent, pugi::xml_node child, ChildOrder order);

void RemoveChildren(pugi::xml_node parent, std::string_view local);

// Sets <local val="value"/>, making the element in order when missing.
pugi::xml_node SetVal(pugi::xml_node parent, const Prefixes &names, std::string_view local,
                      ChildOrder order, const std::string &value);

// The val attribute of the child, or nullopt when the child is missing. A CT_Boolean without
// val means true, so a missing attribute reads as `missing_attribute`.
std::optional<std::string> ChildVal(const pugi::xml_node &parent, std::string_view local,
                                    const char *missing_attribute = "");
bool ChildFlag(const pugi::xml_node &parent, std::string_view local, bool when_missing);
std::optional<double> ChildNumber(const pugi::xml_node &parent, std::string_view local);

// The chart groups of a c:plotArea (c:lineChart, c:barChart, …), in document order.
std::vector<pugi::xml_node> ChartGroups(const pugi::xml_node &plot_area);

// A double as an xsd:double text, the shortest that reads back as the same number.
std::string XmlNumber(double value);

// Text as XML 1.0 can carry it: characters below U+0020 other than tab, line feed and carriage
// return have no representation there and are dropped.
std::string XmlSafeText(std::string_view text);

} // namespace trevallo::workbook::chart_xml
