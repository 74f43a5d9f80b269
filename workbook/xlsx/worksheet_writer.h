// A worksheet part written anew from cells (for a workbook read from a legacy file), with the
// shared string table its text cells use.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "workbook/document/document.h"
#include "workbook/xlsx/styles_appender.h"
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

// The relationships of a worksheet part that it names: the comments' drawing ("" for none) and
// one per hyperlink of the sheet's look (parallel to them; "" for a link to a place in the
// workbook, which needs none).
struct WorksheetLinks {
  std::string comments_drawing;
  std::vector<std::string> hyperlinks;
};

// The worksheet's cells as a worksheet part; dates keep their number formats through `styles`
// (a date cell without a format code gets the short date format). A sheet read from a legacy
// file keeps its look: each cell's look from `looks` (the workbook's, which its `looks` index),
// formulas with their results, column widths, rows and their outline, merged cells, the frozen
// pane, the autofilter, conditional formats (their looks among `styles`' differential formats),
// data validation, hyperlinks and the page setup.
std::string WorksheetXml(const Worksheet &sheet, const std::vector<CellLook> &looks,
                         SharedStringTable &strings, NumberFormatStyles &styles,
                         const WorksheetLinks &links = {});

// A worksheet added to a package being edited: its texts inline, so that the package's shared
// strings stay as they are; each cell's look (`sheet.looks` index `looks`) appended to the
// package's styles; its frozen pane and column widths. Formulas, comments and the rest of a look
// are not written: an added sheet holds values only.
std::string AddedWorksheetXml(const Worksheet &sheet, const std::vector<CellLook> &looks,
                              StylesAppender &styles);

} // namespace trevallo::workbook
