// What a legacy worksheet may hold that the result workbook does not take over: hyperlinks, data
// validation, conditional formats, an autofilter, a page setup other than the default, outline
// levels of rows or columns. Each kind is told once per workbook, with the worksheets it is on.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "workbook/biff/record_stream.h"

namespace trevallo::workbook {

class XlsSheetKinds {
public:
  // Notes the kind `record` of worksheet `sheet` shows, if any; never fails (a short record
  // shows nothing).
  void Notice(const BiffRecord &record, const std::string &sheet);
  // One line per kind seen, in a fixed order.
  void Tell(std::vector<std::string> &not_read) const;

private:
  enum Kind { Hyperlinks, Validation, ConditionalFormats, Autofilter, PageSetup, Outline, Count };
  void Seen(Kind kind, const std::string &sheet);

  std::array<std::vector<std::string>, Count> sheets_; // by kind, in order of first sight
};

} // namespace trevallo::workbook
