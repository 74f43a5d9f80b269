// The print-ready report of a result: an A4 landscape PDF with a cover, the list of figures
// with their pages, one chart a page in the workbook's order with its caption under it, then
// the tables of the points' characteristic values ("测点特征值统计表"), a page number at the
// foot of every page. The tables come as plain
// texts, made by the caller: this layer knows no characteristic values of its own.
// Needs a QGuiApplication (the offscreen platform does).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "chart_drawing.h"
#include "staged_files.h" // OutputError, and the temporary file the report is written to

namespace trevallo::render {

struct ReportChart {
  std::string sheet_name;
  ChartDrawing chart;
  std::string caption; // printed under the chart; empty: none
};

struct ChartNotDrawn {
  std::string sheet_name;
  std::vector<std::string> not_drawn; // see PaintChart
};

struct ReportCell {
  std::string text;
  bool number = false; // right-aligned
};

// A row: its label in the first column, then its cells; or a note across the cells instead.
struct ReportRow {
  std::string label;
  std::vector<ReportCell> cells;
  std::string note;
};

struct ReportTable {
  std::string title;              // above the table
  std::vector<std::string> heads; // every column's, the label column's first
  std::vector<ReportRow> rows;
};

struct ReportPages {
  // The cover: its title (empty: no cover), then lines of "name：value" and lines to sign on.
  std::string cover_title;
  std::vector<std::pair<std::string, std::string>> cover_facts;
  std::vector<std::pair<std::string, std::string>> cover_people;
  // Above the list of figures (each chart's caption and page) after the cover; empty: no list.
  std::string figures_heading;
  std::string tables_heading = "测点特征值统计表";
  std::vector<ReportTable> tables;
};

// A date serial of the data's date system as a table shows it, in the data's number format
// code ("yyyy-mm-dd", "m/d/yyyy", …).
std::string ReportDateText(double serial, const std::string &format, bool date1904);

// Writes the report to `path` (a new or temporary file the caller owns; its chart pages drawn on
// all cores) and returns, for each chart with something not drawn, what that is. Throws
// OutputError when the file cannot be written.
std::vector<ChartNotDrawn> WriteChartReport(const std::vector<ReportChart> &charts,
                                            const ReportPages &pages, const std::string &path);

} // namespace trevallo::render
