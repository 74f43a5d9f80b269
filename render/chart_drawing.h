// What the chart renderer draws: one chart sheet's chart, resolved and self-contained. The series
// are points (their cells already read), the axes carry their settings as the chart states them
// (unset optionals are automatic), and every look comes with it: lines, fills, markers, fonts.
// Nothing here refers to a workbook, so the renderer draws from whatever fills it (the result
// workbook's chart today) and can be tested on descriptions written by hand.
//
// Sizes are in points (1/72 inch), positions on the X axis are date serials of the chart's date
// system for a date axis and 1, 2, 3, … (the categories' numbers) for a category axis.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/rgb.h"

namespace trevallo::render {

// DrawingML's preset dashes (a:prstDash), which the spreadsheet programs draw in units of the
// line's width.
enum class Dash {
  Solid,
  Dot,
  Dash,
  LongDash,
  DashDot,
  LongDashDot,
  LongDashDotDot,
  SysDash,
  SysDot,
  SysDashDot,
  SysDashDotDot
};

struct LineStyle {
  bool visible = true;
  Rgb color;
  double width = 0.75; // points
  Dash dash = Dash::Solid;
};

struct FillStyle {
  bool visible = false;
  Rgb color{255, 255, 255};
};

enum class MarkerShape { None, Square, Diamond, Triangle, X, Star, Dot, Dash, Circle, Plus };

struct MarkerStyle {
  MarkerShape shape = MarkerShape::None;
  double size = 5; // points, the width of the marker's box
  FillStyle fill;
  LineStyle line;
};

struct FontStyle {
  std::string family; // as the chart names it ("宋体", "Arial"); empty for the default
  double size = 10;   // points
  bool bold = false;
  bool italic = false;
  Rgb color{0, 0, 0};
};

struct TextDrawing {
  std::string text; // empty: not drawn
  FontStyle font;
};

// A point of a series; a blank cell is a point without a value, which breaks the line.
struct PlotPoint {
  double x = 0;
  std::optional<double> y;
};

// How a series is drawn: a line through its points, columns or bars from the value axis' base
// to its values, an area filled down to the base.
enum class PlotKind { Line, Column, Area };
// How the series of one kind stand beside or on each other (DrawingML's c:grouping).
enum class Stacking { Standard, Clustered, Stacked, PercentStacked };

struct DataLabels {
  bool values = false; // each point's value beside it
  std::string number_format = "General";
  FontStyle font;
};

struct SeriesDrawing {
  std::string name; // for the legend
  std::vector<PlotPoint> points;
  PlotKind kind = PlotKind::Line;
  Stacking stacking = Stacking::Standard;
  bool smooth = false;    // a line through its points as DrawingML's c:smooth draws it
  bool secondary = false; // on the secondary value axis
  LineStyle line;         // a line's line; a column's or area's border
  FillStyle fill;         // a column's or area's inside
  MarkerStyle marker;
  DataLabels labels;
};

enum class AxisKind { Value, Date, Category };
enum class TimeUnit { Days, Months, Years };
enum class Crossing { AutoZero, Minimum, Maximum, At };
enum class TickMark { None, Inside, Outside, Cross };
enum class TickLabelPosition { NextToAxis, Low, High, None };

struct AxisDrawing {
  bool visible = true; // false: neither line, ticks nor labels (a deleted axis)
  AxisKind kind = AxisKind::Value;
  std::optional<double> minimum;
  std::optional<double> maximum;
  std::optional<double> major_unit;        // in days, months or years on a date axis
  std::optional<TimeUnit> major_time_unit; // date axis; unset: automatic
  std::optional<TimeUnit> base_time_unit;  // date axis; unset: automatic
  // Where the other axis crosses this one, in this axis' units (Excel's Crosses / CrossesAt).
  Crossing crosses = Crossing::AutoZero;
  double crosses_at = 0;
  std::string number_format = "General"; // of the tick labels
  TextDrawing title;
  bool title_rotated = false; // read bottom to top (a vertical axis' title)
  FontStyle tick_font;
  LineStyle line;
  LineStyle major_gridlines{false, {}, 0.75, Dash::Solid};
  TickMark major_tick_mark = TickMark::Outside;
  TickLabelPosition tick_labels = TickLabelPosition::NextToAxis;
  std::vector<std::string> category_labels; // a category axis' texts, in order
  // Scale.
  bool reversed = false;          // from the maximum to the minimum
  std::optional<double> log_base; // logarithmic; the ticks at its powers
  std::optional<double> minor_unit;
  double display_unit = 1;        // the labels show values divided by it
  std::string display_unit_label; // named beside the axis ("千"), empty: not named
  // Look.
  LineStyle minor_gridlines{false, {}, 0.75, Dash::Solid};
  TickMark minor_tick_mark = TickMark::None;
  double tick_label_rotation = 0; // degrees, clockwise positive
  int tick_label_skip = 1;        // a category axis labels every n-th category
  int tick_mark_skip = 1;         // and marks every n-th
  bool between_categories = true; // a category axis' points lie between its marks
};

enum class LegendPosition { Right, Left, Top, Bottom, TopRight };

struct ChartDrawing {
  TextDrawing title;
  bool legend = false;
  LegendPosition legend_position = LegendPosition::Right;
  FontStyle legend_font;
  FillStyle chart_fill{true, {255, 255, 255}};
  LineStyle chart_border;
  FillStyle plot_fill;
  LineStyle plot_border{false, {}, 0.75, Dash::Solid};
  AxisDrawing x_axis = [] {
    AxisDrawing axis;
    axis.kind = AxisKind::Date;
    return axis;
  }();
  AxisDrawing y_axis;
  // The value axis on the right of the series marked secondary; not visible when there are none.
  AxisDrawing secondary_y_axis = [] {
    AxisDrawing axis;
    axis.visible = false;
    return axis;
  }();
  bool horizontal_bars = false; // the category axis vertical, columns lying as bars
  int gap_width = 150;          // between clusters of columns, in % of a column's width
  int overlap = 0;              // of the columns of a cluster, -100 … 100 %
  std::vector<SeriesDrawing> series;
  bool date1904 = false;
  // What the chart holds that the renderer does not draw, named for the user ("对数刻度").
  std::vector<std::string> not_drawn;
};

} // namespace trevallo::render
