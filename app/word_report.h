// The Word report of a result's charts: a cover from the command line's fields, the list of
// figures, each chart a page as a picture at print resolution with its title as caption, then
// per point the table of its characteristic values, the units in its heads.
#pragma once

#include <string>
#include <vector>

#include "engine/characteristic_values.h"
#include "render/chart_report_writer.h"
#include "render_options.h"
#include "workbook/word_report.h"

namespace trevallo::app {

// A point's table: its values and the value axis' title of its chart, which names the unit.
struct PointTable {
  PointCharacteristics values;
  std::string value_title;
};

// The unit a value axis' title names in its last brackets, "(m)" or "（m）": "m"; else "".
std::string UnitOfTitle(const std::string &title);

// A chart's title as a caption: a title that starts with its figure's label ("图6-3  …") keeps
// it, its last number the caption's number; another gets "图 n " before it, n the one after
// `previous`. Line breaks become spaces.
struct FigureCaption {
  std::string before;
  int number = 1;
  std::string after;
};
FigureCaption CaptionOfTitle(const std::string &title, int previous);

// The table of one point: a row per calendar year ("2001年"), then one for the whole period
// ("全时段"); values in the point's decimals (the mean one more), dates in the data's format. A
// row without a numeric reading has "无测值" across it.
workbook::WordTable CharacteristicValueTable(const PointTable &point, std::size_t number);

// The report's text and layout, the figures given as pictures already drawn.
workbook::WordReport WordReportOf(const ReportCover &cover,
                                  std::vector<workbook::WordFigure> figures,
                                  const std::vector<PointTable> &points);

// Draws the charts (on all cores, into temporary files beside `path`) and writes the report to
// `path`, a new or temporary file the caller owns. Returns what was not drawn of each chart.
// Throws render::OutputError naming `report_name` (the name the user gave) when it cannot be
// written.
std::vector<render::ChartNotDrawn>
WriteWordChartReport(const std::vector<render::ReportChart> &charts,
                     const std::vector<PointTable> &points, const ReportCover &cover,
                     const std::string &path, const std::string &report_name);

} // namespace trevallo::app
