#include "workbook/xlsx/app_properties_writer.h"

#include <pugixml.hpp>

#include <cstring>

#include "workbook/model/errors.h"
#include "workbook/xml/xml_nodes.h"
#include "workbook/xml/xml_reader.h"
#include "workbook/xml/xml_text.h"
#include "workbook/xml/xml_writer.h"

namespace trevallo::workbook {

namespace {

struct Group {
  std::string name;
  std::vector<std::string> titles;
};

std::string Prefix(pugi::xml_node node) {
  const char *colon = std::strchr(node.name(), ':');
  return colon ? std::string(node.name(), colon + 1) : std::string();
}

// The groups of HeadingPairs with their titles; nullopt when counts and titles disagree.
std::optional<std::vector<Group>> ReadGroups(pugi::xml_node pairs, pugi::xml_node titles) {
  std::vector<Group> groups;
  std::vector<std::string> names;
  for (pugi::xml_node t : Child(titles, "vector").children())
    names.push_back(t.text().get());
  std::size_t used = 0;
  pugi::xml_node variant = Child(pairs, "vector").first_child();
  while (variant) {
    pugi::xml_node count = variant.next_sibling();
    if (!count) return std::nullopt;
    Group group;
    group.name = variant.first_child().text().get();
    const long n = count.first_child().text().as_int(-1);
    if (n < 0 || used + static_cast<std::size_t>(n) > names.size()) return std::nullopt;
    group.titles.assign(names.begin() + used, names.begin() + used + n);
    used += static_cast<std::size_t>(n);
    groups.push_back(std::move(group));
    variant = count.next_sibling();
  }
  if (used != names.size()) return std::nullopt;
  return groups;
}

void WriteHeadingPairs(pugi::xml_node pairs, const std::vector<Group> &groups,
                       const std::string &vt) {
  pugi::xml_node vector = Child(pairs, "vector");
  while (vector.first_child())
    vector.remove_child(vector.first_child());
  vector.attribute("size").set_value(static_cast<unsigned>(groups.size() * 2));
  for (const Group &group : groups) {
    vector.append_child((vt + "variant").c_str())
        .append_child((vt + "lpstr").c_str())
        .text()
        .set(group.name.c_str());
    vector.append_child((vt + "variant").c_str())
        .append_child((vt + "i4").c_str())
        .text()
        .set(static_cast<unsigned>(group.titles.size()));
  }
}

void WriteTitles(pugi::xml_node titles, const std::vector<Group> &groups, const std::string &vt) {
  pugi::xml_node vector = Child(titles, "vector");
  while (vector.first_child())
    vector.remove_child(vector.first_child());
  unsigned size = 0;
  for (const Group &group : groups) {
    for (const std::string &title : group.titles) {
      vector.append_child((vt + "lpstr").c_str()).text().set(title.c_str());
      ++size;
    }
  }
  vector.attribute("size").set_value(size);
}

} // namespace

std::optional<std::string> UpdatedAppProperties(std::string xml,
                                                const std::vector<std::string> &worksheets,
                                                const std::vector<std::string> &charts) {
  pugi::xml_document doc;
  try {
    ParseXmlPart(doc, xml, "", "docProps/app.xml");
  } catch (const FileFormatError &) {
    return std::nullopt;
  }
  pugi::xml_node root = doc.document_element();
  pugi::xml_node pairs = Child(root, "HeadingPairs");
  pugi::xml_node titles = Child(root, "TitlesOfParts");
  if (pairs || titles) {
    std::optional<std::vector<Group>> groups;
    if (pairs && titles && Child(pairs, "vector") && Child(titles, "vector")) {
      groups = ReadGroups(pairs, titles);
    }
    std::size_t sheet_group = groups ? groups->size() : 0;
    if (groups) {
      for (std::size_t i = 0; i < groups->size(); ++i) {
        if ((*groups)[i].titles == worksheets) sheet_group = i;
      }
    }
    if (!groups || sheet_group == groups->size()) {
      if (pairs) root.remove_child(pairs);
      if (titles) root.remove_child(titles);
    } else {
      const std::string vt = Prefix(Child(pairs, "vector"));
      // The chart group follows the worksheets: an existing one holds the old charts' names.
      const std::size_t chart_group = sheet_group + 1;
      const bool has_chart_group =
          chart_group < groups->size() &&
          ((*groups)[chart_group].name == "Charts" || (*groups)[chart_group].name == "图表");
      if (has_chart_group) {
        (*groups)[chart_group].titles = charts;
        if (charts.empty()) groups->erase(groups->begin() + chart_group);
      } else if (!charts.empty()) {
        groups->insert(groups->begin() + chart_group, Group{"Charts", charts});
      }
      WriteHeadingPairs(pairs, *groups, vt);
      WriteTitles(titles, *groups, vt);
    }
  }
  return WrittenXml(doc);
}

} // namespace trevallo::workbook
