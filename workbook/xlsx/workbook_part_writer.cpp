#include "workbook/xlsx/workbook_part_writer.h"

#include <pugixml.hpp>

#include <cstring>
#include <map>

#include "workbook/model/errors.h"
#include "workbook/xml/xml_nodes.h"
#include "workbook/xml/xml_reader.h"
#include "workbook/xml/xml_text.h"
#include "workbook/xml/xml_writer.h"

namespace trevallo::workbook {

namespace {

// The state attribute of a sheet not shown; null for a visible one.
const char *StateAttribute(SheetVisibility visibility) {
  switch (visibility) {
  case SheetVisibility::Visible: return nullptr;
  case SheetVisibility::Hidden: return "hidden";
  case SheetVisibility::VeryHidden: return "veryHidden";
  }
  return nullptr;
}

constexpr const char *kRelationshipsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The prefix bound to the relationships namespace on the root, bound to "r" when there is none.
std::string RelationshipsPrefix(pugi::xml_node root) {
  for (pugi::xml_attribute a : root.attributes()) {
    if (std::strncmp(a.name(), "xmlns:", 6) == 0 &&
        std::strcmp(a.value(), kRelationshipsNamespace) == 0) {
      return a.name() + 6;
    }
  }
  std::string prefix = "r";
  while (root.attribute(("xmlns:" + prefix).c_str()))
    prefix += "r";
  root.append_attribute(("xmlns:" + prefix).c_str()) = kRelationshipsNamespace;
  return prefix;
}

std::string ElementPrefix(pugi::xml_node node) {
  const char *colon = std::strchr(node.name(), ':');
  return colon ? std::string(node.name(), colon + 1) : std::string();
}

void RemapPosition(pugi::xml_attribute attribute, const std::map<long, long> &moved) {
  if (!attribute) return;
  auto it = moved.find(attribute.as_int());
  if (it != moved.end()) attribute.set_value(static_cast<int>(it->second));
}

} // namespace

std::string EditedWorkbookXml(std::string xml, const std::vector<SheetPlacement> &order,
                              const std::string &path) {
  pugi::xml_document doc;
  try {
    ParseXmlPart(doc, xml, path, "xl/workbook.xml");
  } catch (const std::exception &e) {
    throw SaveError(path, std::string("源工作簿的工作簿部件无法读取：") + e.what());
  }
  pugi::xml_node root = doc.document_element();
  pugi::xml_node sheets = Child(root, "sheets");
  if (!sheets) throw SaveError(path, "源工作簿的工作簿部件中没有工作表列表");
  const std::string prefix = RelationshipsPrefix(root);
  const std::string element = ElementPrefix(sheets) + "sheet";

  // Existing entries by relationship id, with their old positions.
  std::map<std::string, std::pair<pugi::xml_node, long>> existing;
  unsigned max_id = 0;
  long position = 0;
  for (pugi::xml_node sheet : sheets.children()) {
    if (LocalName(sheet) != "sheet") continue;
    existing[Attribute(sheet, "id").value()] = {sheet, position++};
    max_id = std::max(max_id, sheet.attribute("sheetId").as_uint());
  }

  pugi::xml_document kept; // the entries in their new order, built aside first
  pugi::xml_node list = kept.append_child("sheets");
  std::map<long, long> moved;
  // Old position → new position of the first of the new sheets placed right before it (its own
  // new position when there are none): where a tab bar starting at that sheet starts now.
  std::map<long, long> run_start;
  std::size_t new_run = 0; // start of the current run of new sheets
  for (std::size_t i = 0; i < order.size(); ++i) {
    const SheetPlacement &place = order[i];
    pugi::xml_node node;
    if (place.existing) {
      auto it = existing.find(place.rel_id);
      if (it == existing.end()) {
        throw SaveError(path, "工作簿部件中找不到工作表“" + place.name + "”");
      }
      node = list.append_copy(it->second.first);
      moved[it->second.second] = static_cast<long>(i);
      run_start[it->second.second] = static_cast<long>(new_run);
      new_run = i + 1;
      node.attribute("name").set_value(place.name.c_str());
    } else {
      node = list.append_child(element.c_str());
      node.append_attribute("name") = place.name.c_str();
      node.append_attribute("sheetId") = ++max_id;
      if (const char *state = StateAttribute(place.visibility)) {
        node.append_attribute("state") = state;
      }
      node.append_attribute((prefix + ":id").c_str()) = place.rel_id.c_str();
    }
  }
  while (sheets.first_child())
    sheets.remove_child(sheets.first_child());
  for (pugi::xml_node node : list.children())
    sheets.append_copy(node);

  for (pugi::xml_node name : Child(root, "definedNames").children()) {
    RemapPosition(name.attribute("localSheetId"), moved);
  }
  // The active tab stays on the sheet it was on. Left implicit it would mean position 0, now a
  // new chart sheet, while the old first sheet still says it is selected: the two would open
  // grouped.
  pugi::xml_node views = Child(root, "bookViews");
  if (!views) {
    views = root.insert_child_before((ElementPrefix(sheets) + "bookViews").c_str(), sheets);
  }
  if (!Child(views, "workbookView"))
    views.append_child((ElementPrefix(sheets) + "workbookView").c_str());
  for (pugi::xml_node view : views.children()) {
    if (!view.attribute("activeTab")) view.append_attribute("activeTab") = 0;
    RemapPosition(view.attribute("activeTab"), moved);
    RemapPosition(view.attribute("firstSheet"), run_start);
  }

  return WrittenXml(doc);
}

namespace {

void AppendSheetElement(std::string &out, const SheetPlacement &place, std::size_t sheet_id) {
  out += "<sheet name=\"";
  AppendEscaped(out, place.name);
  out += "\" sheetId=\"" + std::to_string(sheet_id) + "\"";
  if (const char *state = StateAttribute(place.visibility)) {
    out += " state=\"" + std::string(state) + "\"";
  }
  out += " r:id=\"";
  AppendEscaped(out, place.rel_id);
  out += "\"/>";
}

void AppendBookViews(std::string &out, const std::vector<SheetPlacement> &order) {
  // The first visible sheet is the active tab.
  std::size_t active = 0;
  while (active < order.size() && order[active].visibility != SheetVisibility::Visible)
    ++active;
  if (active == order.size()) active = 0;
  out += "<bookViews><workbookView activeTab=\"" + std::to_string(active) + "\"/></bookViews>";
}

} // namespace

std::string NewWorkbookXml(const std::vector<SheetPlacement> &order, bool date1904,
                           const std::vector<DefinedName> &names) {
  std::string out = kXmlDeclaration;
  out += "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"";
  out += kRelationshipsNamespace;
  out += "\">";
  out += date1904 ? "<workbookPr date1904=\"1\"/>" : "<workbookPr/>";
  AppendBookViews(out, order);
  out += "<sheets>";
  for (std::size_t i = 0; i < order.size(); ++i)
    AppendSheetElement(out, order[i], i + 1);
  out += "</sheets>";
  if (!names.empty()) {
    out += "<definedNames>";
    for (const DefinedName &name : names) {
      out += "<definedName name=\"";
      AppendEscaped(out, name.name);
      out += "\"";
      if (name.sheet) out += " localSheetId=\"" + std::to_string(*name.sheet) + "\"";
      if (name.hidden) out += " hidden=\"1\"";
      out += ">";
      AppendEscaped(out, name.formula);
      out += "</definedName>";
    }
    out += "</definedNames>";
  }
  out += "</workbook>";
  return out;
}

} // namespace trevallo::workbook
