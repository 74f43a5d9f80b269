// The relationships part (_rels/*.rels) of a package part.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

namespace trevallo::workbook {

inline constexpr const char *kRelOfficeDocument =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr const char *kRelWorksheet =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
inline constexpr const char *kRelChartsheet =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet";
inline constexpr const char *kRelDrawing =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";
inline constexpr const char *kRelChart =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart";
inline constexpr const char *kRelSharedStrings =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
inline constexpr const char *kRelStyles =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
inline constexpr const char *kRelComments =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments";
inline constexpr const char *kRelVmlDrawing =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/vmlDrawing";
inline constexpr const char *kRelExtendedProperties =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties";

struct Relationship {
  std::string id;
  std::string type;
  std::string target;      // as written
  std::string target_part; // resolved part name; empty for external targets
  bool external = false;
};

// Reads the relationships of `source_part` from `xml` (parsed in place). Throws FileFormatError.
std::vector<Relationship> ParseRelationships(std::string &xml, const std::string &source_part,
                                             const std::string &path);

// The first relationship of `type`, or nullptr.
const Relationship *FindRelationship(const std::vector<Relationship> &rels,
                                     const std::string &type);
const Relationship *FindRelationshipById(const std::vector<Relationship> &rels,
                                         const std::string &id);

// A relationships part from `rels` (targets as they are written in each).
std::string RelationshipsXml(const std::vector<Relationship> &rels);

// An id not yet used in `rels`: "rId" + the first free number.
std::string FreeRelationshipId(const std::vector<Relationship> &rels);

// The ids FreeRelationshipId would give one after another while relationships are added to a
// part, each in constant time: the ids in use are hashed, and the search for a free number goes on
// from the last one given (ids are only ever added while a part is written).
class RelationshipIds {
public:
  explicit RelationshipIds(const std::vector<Relationship> &rels);
  // "rId" + the first number not in use, from then on in use.
  std::string Take();

private:
  std::unordered_set<std::string> used_;
  unsigned next_ = 1;
};

} // namespace trevallo::workbook
