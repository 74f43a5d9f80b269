#include "workbook/opc/relationships.h"

#include <algorithm>

#include "workbook/model/errors.h"
#include "workbook/opc/package_path.h"
#include "workbook/xml/xml_nodes.h"
#include "workbook/xml/xml_reader.h"
#include "workbook/xml/xml_text.h"

namespace trevallo::workbook {

namespace {

// The part an internal relationship names; one that climbs out of the package names none.
std::string InternalTargetPart(const Relationship &rel, const std::string &source_part,
                               const std::string &path) {
  std::string part = ResolveTarget(source_part, rel.target);
  if (part.empty()) {
    const std::string owner = source_part.empty() ? "包" : "部件 " + source_part + " ";
    throw FileFormatError(path, owner + "的关系 " + rel.id + " 指向包外的目标“" + rel.target + "”");
  }
  return part;
}

} // namespace

std::vector<Relationship> ParseRelationships(std::string &xml, const std::string &source_part,
                                             const std::string &path) {
  pugi::xml_document doc;
  const std::string part = RelationshipsPartName(source_part);
  ParseXmlPart(doc, xml, path, part);
  std::vector<Relationship> rels;
  for (pugi::xml_node node : doc.document_element().children()) {
    if (node.type() != pugi::node_element || LocalName(node) != "Relationship") {
      continue;
    }
    Relationship rel;
    rel.id = node.attribute("Id").value();
    rel.type = node.attribute("Type").value();
    rel.target = node.attribute("Target").value();
    rel.external = std::string_view(node.attribute("TargetMode").value()) == "External";
    if (rel.id.empty()) throw FileFormatError(path, "部件 " + part + " 中有缺少 Id 的关系");
    if (!rel.external) rel.target_part = InternalTargetPart(rel, source_part, path);
    rels.push_back(std::move(rel));
  }
  return rels;
}

const Relationship *FindRelationship(const std::vector<Relationship> &rels,
                                     const std::string &type) {
  auto it = std::find_if(rels.begin(), rels.end(), [&](auto &r) { return r.type == type; });
  return it == rels.end() ? nullptr : &*it;
}

const Relationship *FindRelationshipById(const std::vector<Relationship> &rels,
                                         const std::string &id) {
  auto it = std::find_if(rels.begin(), rels.end(), [&](auto &r) { return r.id == id; });
  return it == rels.end() ? nullptr : &*it;
}

std::string RelationshipsXml(const std::vector<Relationship> &rels) {
  std::string out = kXmlDeclaration;
  out += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  for (const auto &rel : rels) {
    out += "<Relationship Id=\"";
    AppendEscaped(out, rel.id);
    out += "\" Type=\"";
    AppendEscaped(out, rel.type);
    out += "\" Target=\"";
    AppendEscaped(out, rel.target);
    out += rel.external ? "\" TargetMode=\"External\"/>" : "\"/>";
  }
  out += "</Relationships>";
  return out;
}

std::string FreeRelationshipId(const std::vector<Relationship> &rels) {
  return RelationshipIds(rels).Take();
}

RelationshipIds::RelationshipIds(const std::vector<Relationship> &rels) {
  used_.reserve(rels.size());
  for (const Relationship &rel : rels)
    used_.insert(rel.id);
}

std::string RelationshipIds::Take() {
  for (;; ++next_) {
    std::string id = "rId" + std::to_string(next_);
    if (used_.insert(id).second) {
      ++next_;
      return id;
    }
  }
}

} // namespace trevallo::workbook
