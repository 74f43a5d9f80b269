// The parts of a chart sheet as they go into a package being written: new unique names, the
// relationships between them rewritten to those names, the chart from its edited XML.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "workbook/document/document.h"

namespace trevallo::workbook {

// Part names in use in a package (compared ignoring ASCII case, as package names are).
class PartNames {
public:
  void Reserve(const std::string &name);
  bool Taken(const std::string &name) const;
  // A free name like `model`: the same folder, stem without its number, and extension
  // ("xl/charts/chart1.xml" → "xl/charts/chart7.xml"); the name is reserved.
  std::string Allocate(const std::string &model);

private:
  std::set<std::string> lower_;
};

struct OutputPart {
  std::string name;
  std::string content_type; // empty for relationships parts (their default covers them)
  std::string data;
};

// The parts of `sheet` under new names; the first is the chartsheet part.
std::vector<OutputPart> ChartSheetOutput(const ChartSheet &sheet, PartNames &names);

} // namespace trevallo::workbook
