// Element helpers over pugixml for the parts of a package: children and attributes by local name
// (whatever prefix a writer chose), children kept in the order a schema gives them, and the "val"
// attributes through which the chart schema states most settings.
#pragma once

#include <pugixml.hpp>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace trevallo::workbook {

// The part of a qualified name after its prefix: "sheet" for "x:sheet".
std::string_view LocalName(const pugi::xml_node &node);

// The first element child of `parent` with that local name, or null.
pugi::xml_node Child(const pugi::xml_node &parent, std::string_view local);

// An attribute by local name, whatever its prefix ("r:id"); namespace declarations are not
// attributes here.
pugi::xml_attribute Attribute(const pugi::xml_node &node, std::string_view local);

// The local names of an element's children, in schema order.
using ChildOrder = std::initializer_list<std::string_view>;

// Places an element child of `parent` (already one, or made elsewhere and moved) in schema order:
// before the first known sibling that comes later; with none, after the last known one, so that
// an unknown trailing element (an extension) stays last.
void PlaceChild(pugi::xml_node parent, pugi::xml_node child, ChildOrder order);

// The child with the local name of `qualified_name`, made under that name and placed in schema
// order when missing.
pugi::xml_node EnsureChild(pugi::xml_node parent, std::string_view qualified_name,
                           ChildOrder order);

void RemoveChildren(pugi::xml_node parent, std::string_view local);

// The val attribute of the child, or nullopt when the child is missing. A CT_Boolean without
// val means true, so a missing attribute reads as `missing_attribute`.
std::optional<std::string> ChildVal(const pugi::xml_node &parent, std::string_view local,
                                    const char *missing_attribute = "");
bool ChildFlag(const pugi::xml_node &parent, std::string_view local, bool when_missing);
std::optional<double> ChildNumber(const pugi::xml_node &parent, std::string_view local);

} // namespace trevallo::workbook
