// The parts of a chart sheet as they go into a package being written: new unique names, the
// relationships between them rewritten to those names, the chart from its edited XML.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "workbook/document/document.h"

namespace trevallo::workbook {

// Part names in use in a package (compared ignoring ASCII case, as package names are), hashed;
// each stem's numbering goes on from the last name it gave, so a package of thousands of sheets
// gets each new name in constant time.
class PartNames {
public:
  void Reserve(const std::string &name);
  bool Taken(const std::string &name) const;
  // A free name like `model`: the same folder, stem without its number, and extension
  // ("xl/charts/chart1.xml" → "xl/charts/chart7.xml"); the name is reserved.
  std::string Allocate(const std::string &model);

private:
  std::unordered_set<std::string> lower_;
  std::unordered_map<std::string, unsigned> next_; // lower-case stem and extension → next number
};

struct OutputPart {
  std::string name;
  std::string content_type; // empty for relationships parts (their default covers them)
  std::string data;
};

// The parts of `sheet` under new names; the first is the chartsheet part.
std::vector<OutputPart> ChartSheetOutput(const ChartSheet &sheet, PartNames &names);

} // namespace trevallo::workbook
