#include "workbook/xml/xml_nodes.h"

#include "workbook/model/number_text.h"

namespace trevallo::workbook {

namespace {

// Position of `local` in `order`, or nullopt for an element the order does not know.
std::optional<std::size_t> Rank(ChildOrder order, std::string_view local) {
  std::size_t rank = 0;
  for (const std::string_view name : order) {
    if (name == local) return rank;
    ++rank;
  }
  return std::nullopt;
}

// The first known sibling of `self` that comes later in the order, or null.
pugi::xml_node AnchorAfter(const pugi::xml_node &parent, const pugi::xml_node &self,
                           std::size_t rank, ChildOrder order) {
  for (pugi::xml_node sibling = parent.first_child(); sibling; sibling = sibling.next_sibling()) {
    if (sibling == self || sibling.type() != pugi::node_element) continue;
    const auto sibling_rank = Rank(order, LocalName(sibling));
    if (sibling_rank && *sibling_rank > rank) return sibling;
  }
  return {};
}

std::string_view LocalPart(std::string_view name) {
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

} // namespace

std::string_view LocalName(const pugi::xml_node &node) { return LocalPart(node.name()); }

pugi::xml_node Child(const pugi::xml_node &parent, std::string_view local) {
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element && LocalName(child) == local) return child;
  }
  return {};
}

pugi::xml_attribute Attribute(const pugi::xml_node &node, std::string_view local) {
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
    const std::string_view name = a.name();
    const bool prefixed = name.find(':') != std::string_view::npos;
    if (LocalPart(name) == local && !(prefixed && name.substr(0, 5) == "xmlns")) return a;
  }
  return {};
}

void PlaceChild(pugi::xml_node parent, pugi::xml_node child, ChildOrder order) {
  const auto rank = Rank(order, LocalName(child));
  const pugi::xml_node later = rank ? AnchorAfter(parent, child, *rank, order) : pugi::xml_node();
  if (later) {
    parent.insert_move_before(child, later);
    return;
  }
  pugi::xml_node last_known;
  for (pugi::xml_node sibling = parent.first_child(); sibling; sibling = sibling.next_sibling()) {
    if (sibling != child && sibling.type() == pugi::node_element &&
        Rank(order, LocalName(sibling))) {
      last_known = sibling;
    }
  }
  if (last_known) {
    parent.insert_move_after(child, last_known);
  } else if (child.parent() != parent) {
    parent.append_move(child);
  }
}

pugi::xml_node EnsureChild(pugi::xml_node parent, std::string_view qualified_name,
                           ChildOrder order) {
  if (pugi::xml_node existing = Child(parent, LocalPart(qualified_name))) return existing;
  pugi::xml_node made = parent.append_child(std::string(qualified_name).c_str());
  PlaceChild(parent, made, order);
  return made;
}

void RemoveChildren(pugi::xml_node parent, std::string_view local) {
  while (pugi::xml_node child = Child(parent, local))
    parent.remove_child(child);
}

std::optional<std::string> ChildVal(const pugi::xml_node &parent, std::string_view local,
                                    const char *missing_attribute) {
  const pugi::xml_node child = Child(parent, local);
  if (!child) return std::nullopt;
  const pugi::xml_attribute val = child.attribute("val");
  return std::string(val ? val.value() : missing_attribute);
}

bool ChildFlag(const pugi::xml_node &parent, std::string_view local, bool when_missing) {
  const auto val = ChildVal(parent, local, "1");
  if (!val) return when_missing;
  return *val == "1" || *val == "true";
}

std::optional<double> ChildNumber(const pugi::xml_node &parent, std::string_view local) {
  const auto val = ChildVal(parent, local);
  if (!val) return std::nullopt;
  return ParseNumberText(*val);
}

} // namespace trevallo::workbook
