// A worksheet part written anew from cells (for a workbook read from a legacy file), with the
// shared string table its text cells use.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "workbook/document/document.h"
#include "workbook/xlsx/styles_writer.h"

namespace trevallo::workbook {

class SharedStringTable {
public:
  unsigned IndexOf(const std::string &text);
  std::size_t size() const { return strings_.size(); }
  std::string ToXml() const;

private:
  std::vector<const std::string *> strings_;
  std::map<std::string, unsigned> index_;
  std::size_t references_ = 0;
};

// The worksheet's cells as a worksheet part; dates keep their number formats through `styles`
// (a date cell without a format code gets the short date format). A sheet read from a legacy
// file keeps its look: each cell's look from `looks` (the workbook's, which its `looks` index),
// formulas with their results, column widths, rows, merged cells and the frozen pane.
// `comments_drawing` is the relationship id of the comments' drawing, "" for none.
std::string WorksheetXml(const Worksheet &sheet, const std::vector<CellLook> &looks,
                         SharedStringTable &strings, NumberFormatStyles &styles,
                         const std::string &comments_drawing = "");

} // namespace trevallo::workbook
