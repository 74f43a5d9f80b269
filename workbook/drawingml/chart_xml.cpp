/*
 * Finds, creates and fills elements of a chart part's XML tree. The setters share one path: SetVal
 * goes through EnsureChild, which adds the part's prefix to the local name, while the lookups
 * compare local names and so work under any prefix.
 */
#include "workbook/drawingml/chart_xml.h"

#include <charconv>
#include <cmath>

namespace trevallo::workbook::chart_xml {

pugi::xml_node EnsureChild(pugi::xml_node parent, const Prefixes &names, std::string_view local,
                           ChildOrder order) {
  return workbook::EnsureChild(parent, names.Chart(local), order);
}

pugi::xml_node SetVal(pugi::xml_node parent, const Prefixes &names, std::string_view local,
                      ChildOrder order, const std::string &value) {
  pugi::xml_node element = EnsureChild(parent, names, local, order);
  pugi::xml_attribute val = element.attribute("val");
  // An existing attribute is reused, so a repeated call overwrites the value instead of adding a
  // second val.
  if (!val) val = element.append_attribute("val");
  val.set_value(value.c_str());
  return element;
}

std::vector<pugi::xml_node> ChartGroups(const pugi::xml_node &plot_area) {
  std::vector<pugi::xml_node> groups;
  for (pugi::xml_node child = plot_area.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    const std::string_view local = LocalName(child);
    // The length test keeps the subtraction from wrapping and excludes a bare "Chart"; "lineChart"
    // (9) is cut at 4 and matches.
    if (local.size() > 5 && local.substr(local.size() - 5) == "Chart") groups.push_back(child);
  }
  return groups;
}

pugi::xml_node FirstDescendant(const pugi::xml_node &node, std::string_view local) {
  pugi::xml_node current = node.first_child();
  while (current) {
    if (current.type() == pugi::node_element && LocalName(current) == local) return current;
    if (current.first_child()) {
      current = current.first_child();
      continue;
    }
    // Climbs to the nearest ancestor with a next sibling, stopping at `node` so the walk never
    // enters that node's own siblings.
    while (current && current != node && !current.next_sibling())
      current = current.parent();
    if (!current || current == node) return {};
    current = current.next_sibling();
  }
  return {};
}

std::string XmlNumber(double value) {
  if (value == 0) return "0"; // also -0
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)error; // 32 characters hold every shortest double
  // to_chars writes no terminating null, so `end` bounds the text.
  return std::string(buffer, end);
}

std::string XmlSafeText(std::string_view text) {
  std::string safe;
  safe.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Compared unsigned, since UTF-8 bytes such as 0xC3 would be negative in a signed char and get
    // dropped.
    if (byte >= 0x20 || c == '\t' || c == '\n' || c == '\r') safe += c;
  }
  return safe;
}

} // namespace trevallo::workbook::chart_xml
