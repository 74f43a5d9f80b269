// What a legacy worksheet may hold that the result workbook cannot take over, by kind: a
// hyperlink, validation rule, conditional format, autofilter, page setup or outline whose records
// are malformed or hold what a package cannot (the readers tell those), and the records of Excel
// 2007's additions to conditional formats and autofilters, which are not read. Each kind is told
// once per workbook, with the worksheets it is on.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "workbook/biff/record_stream.h"

namespace trevallo::workbook {

class XlsSheetKinds {
public:
  enum Kind { Hyperlinks, Validation, ConditionalFormats, Autofilter, PageSetup, Outline, Count };

  // Notes the kind `record` of worksheet `sheet` shows when it is one that is never read; never
  // fails.
  void Notice(const BiffRecord &record, const std::string &sheet);
  // Notes that worksheet `sheet` holds something of `kind` that is not carried over.
  void Seen(Kind kind, const std::string &sheet);
  // One line per kind seen, in a fixed order.
  void Tell(std::vector<std::string> &not_read) const;

private:
  std::array<std::vector<std::string>, Count> sheets_; // by kind, in order of first sight
};

} // namespace trevallo::workbook
