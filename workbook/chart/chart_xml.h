// Element helpers for chart parts: the children of a chart element in the order the chart schema
// gives them (Excel refuses a file whose elements are out of order), and the "val" attributes
// through which the schema states most settings. The node helpers are the engine's own
// (workbook/xml/xml_nodes.h), named here as well for the chart code.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "workbook/xml/xml_nodes.h"

namespace trevallo::workbook::chart_xml {

using workbook::ChildOrder;
extern const ChildOrder kChartSpaceOrder;
extern const ChildOrder kChartOrder;
extern const ChildOrder kSeriesOrder; // every series type's children (line, bar, pie, scatter…)
extern const ChildOrder kAxisOrder;   // every axis type's children (catAx, dateAx, valAx, serAx)
extern const ChildOrder kScalingOrder;
extern const ChildOrder kTitleOrder;
extern const ChildOrder kLegendOrder;
extern const ChildOrder kDisplayUnitsOrder;

// The prefixes the part uses for the chart and the drawing namespace ("c:", "a:"; "" for a
// default namespace), so that new elements join the template's own spelling.
struct Prefixes {
  std::string chart;
  std::string drawing;
  std::string Chart(std::string_view local) const { return chart + std::string(local); }
  std::string Drawing(std::string_view local) const { return drawing + std::string(local); }
};

using workbook::Child;
using workbook::ChildFlag;
using workbook::ChildNumber;
using workbook::ChildVal;
using workbook::LocalName;
using workbook::PlaceChild;
using workbook::RemoveChildren;

// The child with that local name, made in the chart namespace and placed in schema order when
// missing.
pugi::xml_node EnsureChild(pugi::xml_node parent, const Prefixes &names, std::string_view local,
                           ChildOrder order);
// Sets <local val="value"/>, making the element in order when missing.
pugi::xml_node SetVal(pugi::xml_node parent, const Prefixes &names, std::string_view local,
                      ChildOrder order, const std::string &value);
// The chart groups of a c:plotArea (c:lineChart, c:barChart, …), in document order.
std::vector<pugi::xml_node> ChartGroups(const pugi::xml_node &plot_area);

// A double as an xsd:double text, the shortest that reads back as the same number.
std::string XmlNumber(double value);

// Text as XML 1.0 can carry it: characters below U+0020 other than tab, line feed and carriage
// return have no representation there and are dropped.
std::string XmlSafeText(std::string_view text);

} // namespace trevallo::workbook::chart_xml
