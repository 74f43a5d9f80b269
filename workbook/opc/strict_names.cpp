#include "workbook/opc/strict_names.h"

#include "workbook/model/errors.h"

namespace trevallo::workbook {

namespace {

constexpr std::string_view kTransitionalPrefix = "http://schemas.openxmlformats.org/";

// The last segment of a name where Strict spells it without the hyphen.
std::string TransitionalSegment(std::string_view segment) {
  if (segment == "extendedProperties") return "extended-properties";
  if (segment == "customProperties") return "custom-properties";
  return std::string(segment);
}

// Drops ` conformance="strict"` (or with apostrophes), which only the workbook element carries.
void DropConformance(std::string &xml) {
  for (const char *attribute : {" conformance=\"strict\"", " conformance='strict'"}) {
    const std::size_t at = xml.find(attribute);
    if (at != std::string::npos) xml.erase(at, std::char_traits<char>::length(attribute));
  }
}

} // namespace

bool HasStrictNames(std::string_view xml) { return xml.find(kStrictNamePrefix) != xml.npos; }

std::string TransitionalName(std::string_view strict_name) {
  const std::string_view prefix = kStrictNamePrefix;
  if (strict_name.substr(0, prefix.size()) != prefix) return {};
  const std::string_view rest = strict_name.substr(prefix.size());
  // Relationship types: officeDocument/relationships/<type>, and the core properties', which
  // transitional packages take from the package format.
  constexpr std::string_view kRelationships = "officeDocument/relationships/";
  if (rest.substr(0, kRelationships.size()) == kRelationships) {
    const std::string_view type = rest.substr(kRelationships.size());
    if (type.empty()) return {};
    if (type == "metadata/core-properties") {
      return std::string(kTransitionalPrefix) +
             "package/2006/relationships/metadata/core-properties";
    }
    if (type.find('/') != type.npos) return {};
    return std::string(kTransitionalPrefix) + "officeDocument/2006/relationships/" +
           TransitionalSegment(type);
  }
  // Namespaces: <vocabulary>/<name> → <vocabulary>/2006/<name>.
  const std::size_t slash = rest.find('/');
  if (slash == rest.npos || slash == 0 || slash + 1 == rest.size() ||
      rest.find('/', slash + 1) != rest.npos) {
    return {};
  }
  return std::string(kTransitionalPrefix) + std::string(rest.substr(0, slash)) + "/2006/" +
         TransitionalSegment(rest.substr(slash + 1));
}

std::string TransitionalPart(std::string_view xml, const std::string &path,
                             const std::string &part_name) {
  std::string out;
  out.reserve(xml.size());
  std::size_t done = 0;
  for (std::size_t at = xml.find(kStrictNamePrefix); at != xml.npos;
       at = xml.find(kStrictNamePrefix, at + 1)) {
    // Names are whole attribute values (namespace declarations, relationship types); the same
    // characters in a text or inside a longer value are left as they are.
    if (at < 2 || xml[at - 2] != '=' || (xml[at - 1] != '"' && xml[at - 1] != '\'')) continue;
    const std::size_t end = xml.find(xml[at - 1], at);
    if (end == xml.npos) break;
    const std::string_view name = xml.substr(at, end - at);
    if (name.find_first_of(" \t\r\n<") != name.npos) continue;
    const std::string transitional = TransitionalName(name);
    if (transitional.empty()) {
      throw FileFormatError(path, "部件 " + part_name + " 中的 Strict Open XML 名称“" +
                                      std::string(name) + "”没有对应的常规名称");
    }
    out.append(xml.substr(done, at - done));
    out += transitional;
    done = end;
  }
  out.append(xml.substr(done));
  DropConformance(out);
  return out;
}

} // namespace trevallo::workbook
