// Element helpers for chart parts: elements made under the part's own prefixes, the "val"
// attributes through which the chart schema states most settings, numbers and texts as the part
// can hold them. The node helpers are the engine's own (workbook/xml/xml_nodes.h), named here as
// well for the chart code; the schema's child orders are in chart_schema.h.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "workbook/xml/xml_nodes.h"

namespace trevallo::workbook::chart_xml {

using workbook::ChildOrder;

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

// The first element named `local` under `node` at any depth, walked without recursion so that a
// deeply nested part cannot exhaust the stack.
pugi::xml_node FirstDescendant(const pugi::xml_node &node, std::string_view local);

// A double as an xsd:double text, the shortest that reads back as the same number.
std::string XmlNumber(double value);

// Text as XML 1.0 can carry it: characters below U+0020 other than tab, line feed and carriage
// return have no representation there and are dropped.
std::string XmlSafeText(std::string_view text);

} // namespace trevallo::workbook::chart_xml
