// A styles part (xl/styles.xml) for a workbook the engine writes anew: one cell format per number
// format that its cells use.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace trevallo::workbook {

class NumberFormatStyles {
public:
  // The cell format index (the s attribute) for a number format code; "" is General (0).
  unsigned StyleFor(const std::string &code);
  std::string ToXml() const;

private:
  std::vector<std::string> codes_; // style i + 1 uses codes_[i], number format id 164 + i
  std::map<std::string, unsigned> index_;
};

} // namespace trevallo::workbook
