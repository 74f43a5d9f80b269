#include "workbook/xlsx/chart_sheet_writer.h"

#include <algorithm>
#include <cctype>

#include "workbook/opc/package_path.h"
#include "workbook/opc/relationships.h"
#include "workbook/text/ascii_case.h"

namespace trevallo::workbook {

namespace {

// Only one sheet of a workbook may be the selected tab; a copy is never selected.
std::string WithoutTabSelected(std::string xml) {
  const std::string attribute = " tabSelected=\"1\"";
  for (auto at = xml.find(attribute); at != std::string::npos; at = xml.find(attribute, at)) {
    xml.erase(at, attribute.size());
  }
  return xml;
}

} // namespace

void PartNames::Reserve(const std::string &name) { lower_.insert(AsciiLower(name)); }

bool PartNames::Taken(const std::string &name) const { return lower_.count(AsciiLower(name)) != 0; }

std::string PartNames::Allocate(const std::string &model) {
  const std::string folder = PartFolder(model);
  std::string file = model.substr(folder.size());
  std::string extension;
  if (const auto dot = file.rfind('.'); dot != std::string::npos) {
    extension = file.substr(dot);
    file.erase(dot);
  }
  while (!file.empty() && std::isdigit(static_cast<unsigned char>(file.back())))
    file.pop_back();
  if (file.empty()) file = "part";
  // Names are only ever reserved, never given back: the first free number of a stem only grows.
  const std::string stem = folder + file;
  unsigned &next = next_.try_emplace(AsciiLower(stem + '\n' + extension), 1).first->second;
  for (;; ++next) {
    std::string name = stem + std::to_string(next) + extension;
    if (lower_.insert(AsciiLower(name)).second) {
      ++next;
      return name;
    }
  }
}

std::vector<OutputPart> ChartSheetOutput(const ChartSheet &sheet, PartNames &names) {
  std::vector<std::string> new_names;
  for (const PackagePart &part : sheet.parts)
    new_names.push_back(names.Allocate(part.name));
  std::vector<OutputPart> out;
  for (std::size_t i = 0; i < sheet.parts.size(); ++i) {
    const PackagePart &part = sheet.parts[i];
    std::string data = i == sheet.chart_index ? sheet.chart.ToXml() : part.data;
    if (i == 0) data = WithoutTabSelected(std::move(data));
    out.push_back(OutputPart{new_names[i], part.content_type, std::move(data)});
    if (part.links.empty()) continue;
    std::vector<Relationship> rels;
    for (const PartLink &link : part.links) {
      Relationship rel;
      rel.id = link.id;
      rel.type = link.type;
      rel.external = link.external;
      rel.target =
          link.external ? link.external_target : RelativeTarget(new_names[i], new_names[link.part]);
      rels.push_back(std::move(rel));
    }
    out.push_back(OutputPart{RelationshipsPartName(new_names[i]), "", RelationshipsXml(rels)});
  }
  return out;
}

} // namespace trevallo::workbook
