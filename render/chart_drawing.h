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

struct SeriesDrawing {
  std::string name; // for the legend
  std::vector<PlotPoint> points;
  LineStyle line;
  MarkerStyle marker;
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
};

enum class LegendPosition { Right, Left, Top, Bottom };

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
  std::vector<SeriesDrawing> series;
  bool date1904 = false;
  // What the chart holds that the renderer does not draw, named for the user ("对数刻度").
  std::vector<std::string> not_drawn;
};

} // namespace trevallo::render
