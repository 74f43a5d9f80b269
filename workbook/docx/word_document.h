// A Word report as plain data: a cover, a list of figures, one figure a page with its caption,
// then tables of values, each row a label and its cells. Nothing here knows where the figures or
// the values come from; the writer (word_package_writer.h) turns it into a .docx package.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace trevallo::workbook {

struct WordCover {
  std::string title;                                      // the report's name, large
  std::vector<std::pair<std::string, std::string>> facts; // "工程名称", value; empty values kept
  std::vector<std::pair<std::string, std::string>> people; // "编制", name: lines to sign on
};

struct WordFigure {
  std::string png;     // the picture's bytes, a PNG
  double width_mm = 0; // as it is printed
  double height_mm = 0;
  // The caption under it: `before`, the figure's number (a SEQ field), `after`, as in "图6-",
  // 1, "  title". Numbers count on from the one before; one that does not restarts the count.
  std::string caption_before = "图 ";
  int number = 1;
  std::string caption_after;
};

struct WordTableCell {
  std::string text;
  bool number = false; // right-aligned
};

// One row: its label in the first column, then its cells; a row with a note instead (a point
// without readings) has the label and the note across the other columns.
struct WordTableRow {
  std::string label;
  std::vector<WordTableCell> cells;
  std::string note;
};

struct WordTable {
  std::string title;              // the paragraph above the table
  std::vector<std::string> heads; // every column's, the label column's first
  std::vector<double> widths_mm;  // every column's; empty: shared out evenly
  std::vector<WordTableRow> rows;
};

struct WordReport {
  WordCover cover;
  std::string figures_heading; // above the list of figures
  std::vector<WordFigure> figures;
  std::string tables_heading; // above the tables, which start on a page of their own
  std::vector<WordTable> tables;
};

} // namespace trevallo::workbook
