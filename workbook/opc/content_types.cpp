#include "workbook/opc/content_types.h"

#include <algorithm>
#include <cctype>

#include "workbook/text/ascii_case.h"
#include "workbook/xml/xml_nodes.h"
#include "workbook/xml/xml_reader.h"
#include "workbook/xml/xml_text.h"

namespace trevallo::workbook {

namespace {

std::string WithoutSlash(const std::string &name) {
  return !name.empty() && name[0] == '/' ? name.substr(1) : name;
}

} // namespace

ContentTypes::ContentTypes(std::string &xml, const std::string &path) {
  pugi::xml_document doc;
  ParseXmlPart(doc, xml, path, "[Content_Types].xml");
  for (pugi::xml_node node : doc.document_element().children()) {
    const std::string_view name = LocalName(node);
    if (name == "Default") {
      defaults_[AsciiLower(node.attribute("Extension").value())] =
          node.attribute("ContentType").value();
    } else if (name == "Override") {
      overrides_[WithoutSlash(node.attribute("PartName").value())] =
          node.attribute("ContentType").value();
    }
  }
}

std::string ContentTypes::TypeOf(const std::string &part_name) const {
  // Part names compare ignoring ASCII case.
  const std::string lower = AsciiLower(part_name);
  for (const auto &[name, type] : overrides_) {
    if (AsciiLower(name) == lower) return type;
  }
  const auto dot = part_name.rfind('.');
  const auto slash = part_name.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  auto it = defaults_.find(AsciiLower(part_name.substr(dot + 1)));
  return it == defaults_.end() ? "" : it->second;
}

bool ContentTypes::HasDefault(const std::string &extension) const {
  return defaults_.count(AsciiLower(extension)) != 0;
}

void ContentTypes::SetDefault(const std::string &extension, const std::string &type) {
  defaults_[AsciiLower(extension)] = type;
}

// One override per part: an override stored under the name in another case is that part's.
void ContentTypes::SetOverride(const std::string &part_name, const std::string &type) {
  const std::string name = WithoutSlash(part_name);
  const std::string lower = AsciiLower(name);
  for (auto &[stored, stored_type] : overrides_) {
    if (AsciiLower(stored) == lower) {
      stored_type = type;
      return;
    }
  }
  overrides_[name] = type;
}

void ContentTypes::RemoveOverride(const std::string &part_name) {
  const std::string lower = AsciiLower(WithoutSlash(part_name));
  for (auto it = overrides_.begin(); it != overrides_.end();) {
    it = AsciiLower(it->first) == lower ? overrides_.erase(it) : std::next(it);
  }
}

std::string ContentTypes::ToXml() const {
  std::string out = kXmlDeclaration;
  out += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">";
  for (const auto &[extension, type] : defaults_) {
    out += "<Default Extension=\"";
    AppendEscaped(out, extension);
    out += "\" ContentType=\"";
    AppendEscaped(out, type);
    out += "\"/>";
  }
  for (const auto &[name, type] : overrides_) {
    out += "<Override PartName=\"/";
    AppendEscaped(out, name);
    out += "\" ContentType=\"";
    AppendEscaped(out, type);
    out += "\"/>";
  }
  out += "</Types>";
  return out;
}

} // namespace trevallo::workbook
