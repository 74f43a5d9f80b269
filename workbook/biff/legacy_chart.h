// The chart of an Excel 97–2003 chart substream as the engine carries it over: the chart group's
// type and options, the formats of its first series, frames, axes with their ticks, gridlines,
// number formats and fonts, titles and legend. Colours are resolved (palette applied); what is
// unset is left to the application (automatic). What the run overwrites (series ranges, title
// texts, axis scales) is not kept. legacy_chart_model turns it into the engine's chart model.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/rgb.h"

namespace trevallo::workbook::legacy {

using Rgb = trevallo::Rgb; // the one colour type; named here for the readers of this folder

enum class LinePattern { Solid, Dash, Dot, DashDot, DashDotDot, None };
enum class LineWeight { Hairline, Narrow, Medium, Wide };

// A line that is not automatic (an automatic one is an unset optional).
struct Line {
  Rgb colour;
  LinePattern pattern = LinePattern::Solid;
  LineWeight weight = LineWeight::Narrow;
};

// A fill that is not automatic: none, or a colour (patterned fills are taken as their foreground).
struct Fill {
  bool none = false;
  Rgb colour;
};

enum class MarkerSymbol { None, Square, Diamond, Triangle, X, Star, Dash, Circle, Plus };

struct Marker {
  MarkerSymbol symbol = MarkerSymbol::None;
  std::optional<Rgb> border; // unset: no border drawn
  std::optional<Rgb> fill;   // unset: not filled
  double size_points = 5;
};

struct Font {
  std::string name;
  double size_points = 10;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  std::optional<Rgb> colour; // unset: automatic
};

// A text of the chart (title, axis title, tick labels): its font and colour, its rotation in
// degrees counter-clockwise (0 unless turned).
struct TextLook {
  std::optional<Font> font;
  std::optional<Rgb> colour; // of the text itself, over the font's
  int rotation = 0;
};

struct Title {
  std::string text;
  TextLook look;
};

// Line or filled area of a frame, each unset when automatic.
struct Frame {
  std::optional<Line> line;
  std::optional<Fill> fill;
};

enum class TickMark { None, Inside, Outside, Cross };
enum class TickLabelPosition { None, Low, High, NextTo };

struct Axis {
  bool present = false;
  bool date_axis = false; // AXCEXT says the categories are dates
  bool between_categories = true;
  bool logarithmic = false; // a value axis on a base-10 scale
  bool reversed = false;    // a value axis plotted from its maximum down
  TickMark major_tick = TickMark::Outside;
  TickMark minor_tick = TickMark::None;
  TickLabelPosition labels = TickLabelPosition::NextTo;
  TextLook label_look;
  std::string number_format;     // empty: linked to the source
  std::optional<Line> axis_line; // unset: automatic
  bool axis_line_hidden = false; // the axis line is drawn with no line
  bool major_gridlines = false;
  std::optional<Line> major_gridline_format;
  bool minor_gridlines = false;
  std::optional<Line> minor_gridline_format;
  std::optional<Title> title;
};

enum class ChartKind { Line, Area, Column, Bar, Scatter, Pie };
enum class Grouping { Standard, Stacked, PercentStacked };

struct SeriesFormat {
  std::optional<Line> line;     // unset: automatic
  std::optional<Fill> fill;     // unset: automatic
  std::optional<Marker> marker; // unset: automatic
  bool smooth = false;
};

enum class LegendPosition { Bottom, Corner, Top, Right, Left };

struct Chart {
  ChartKind kind = ChartKind::Line;
  Grouping grouping = Grouping::Standard;
  int gap_width = 150; // bars
  int overlap = 0;     // bars
  bool vary_colours = false;
  SeriesFormat first_series;
  Frame chart_area;
  Frame plot_area;
  bool has_plot_area_frame = false;
  Axis category_axis; // X
  Axis value_axis;    // Y
  std::optional<Title> title;
  std::optional<LegendPosition> legend;
  // What the file holds that is not carried over, as the log says it.
  std::vector<std::string> notes;
};

} // namespace trevallo::workbook::legacy
