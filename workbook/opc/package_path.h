// Part names inside an OOXML package ("xl/worksheets/sheet1.xml", no leading slash) and the
// relative targets that relationships use.
#pragma once

#include <string>

namespace trevallo::workbook {

// What makes `name` (a zip entry's name) no part name a package may hold, in words for the user;
// "" for a sound one. A part name is segments joined by "/": none empty, none "." or "..", none
// ending in ".", no backslash, nothing before the first segment and nothing after the last, so
// whoever unpacks a package writes inside its folder only.
std::string PartNameFault(const std::string &name);

// The folder of a part, with its trailing slash ("xl/" for "xl/workbook.xml"; "" at the root).
std::string PartFolder(const std::string &part_name);

// The part a relationship of `source_part` names with `target` ("../drawings/drawing1.xml", or
// "/xl/…" from the root). "" (the package itself) as source resolves from the root. Returns ""
// for a target that climbs out of the package.
std::string ResolveTarget(const std::string &source_part, const std::string &target);

// The relationships part of a part: "xl/_rels/workbook.xml.rels"; "_rels/.rels" for "".
std::string RelationshipsPartName(const std::string &part_name);

// The target that `source_part`'s relationships part writes for `target_part`.
std::string RelativeTarget(const std::string &source_part, const std::string &target_part);

// A part name not in use: `stem` with the first free number ("xl/charts/chart" + N + ".xml").
template <class Taken>
std::string FreePartName(const std::string &stem, const std::string &extension,
                         const Taken &taken) {
  for (unsigned n = 1;; ++n) {
    std::string name = stem + std::to_string(n) + extension;
    if (!taken(name)) return name;
  }
}

} // namespace trevallo::workbook
