// A chart as plain data: its chart groups with their series, its axes, titles, legend and the
// formatting of its areas, lines, markers and texts.
//
// Contract:
// - The model states what a chart file states, in the file's own terms (DrawingML's, which the
//   legacy chart records map onto): where an axis crosses is stated on the crossing axis, as
//   c:crosses is; references are formulas as written ("'EX1'!$B$2:$B$9").
// - std::nullopt means "not stated": the application's default applies (an automatic line
//   colour, an automatic bound, the legend on the right). A stated "none" (no line, no fill) is a
//   value, not nullopt. What the model cannot describe (a theme colour, a gradient) also reads as
//   nullopt, and the DrawingML writer leaves the file's own statement of it alone.
// - Colours are RGB; widths, font and marker sizes are in points; rotations in degrees.
// - Some structs carry a `drawing` member: what a reader that draws the chart needs and the model's
//   own terms cannot say (a theme colour, a trendline), read from the file alongside. It is no
//   part of the model's value (see ForDrawing), so the writer never writes it.
// - It knows no spreadsheet application: no automation values, no Excel enumerations, no
//   refusals. Whoever fills it (the DrawingML reader, the legacy chart reader) and whoever reads
//   it (the DrawingML writer, the renderer) agree on these structs only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/rgb.h"

namespace trevallo::workbook::chart {

// Read with the model for whoever draws the chart, but not part of the model's value: it compares
// equal always, so the writer (which writes what differs from the file) never writes it, and a
// model that a run changes keeps it as read. A drawing takes it where the model agrees with it.
template <class Look> struct ForDrawing : Look {
  bool operator==(const ForDrawing &) const { return true; }
};

// A colour as the file states it (a:srgbClr, a:sysClr, a:schemeClr, a:prstClr) with its
// luminance changes (a:lumMod, a:lumOff), which the model's Rgb leaves out: the model states an
// RGB colour without them and a theme or preset colour not at all.
struct StatedColor {
  enum class Kind { Rgb, Scheme, Preset };
  Kind kind = Kind::Rgb;
  Rgb rgb;                                    // Kind::Rgb (a system colour: its last value)
  std::string name;                           // Kind::Scheme ("accent1", "tx1"), Kind::Preset
  std::optional<double> luminance_modulation; // a fraction: a:lumMod val="75000" is 0.75
  std::optional<double> luminance_offset;     // a fraction
};

// --- Formatting -------------------------------------------------------------------------------

enum class FillKind {
  None,  // no fill (a:noFill)
  Solid, // one colour
};

struct Fill {
  FillKind kind = FillKind::Solid;
  Rgb color;               // of a solid fill
  double transparency = 0; // of a solid fill, 0 (opaque) … 1
  bool operator==(const Fill &) const = default;
};

enum class LineDash {
  Solid,
  Dot,
  Dash,
  LongDash,
  DashDot,
  LongDashDot,
  LongDashDotDot,
  SystemDash,
  SystemDot,
  SystemDashDot,
  SystemDashDotDot,
};

// A line: an axis line, a gridline, a series' line, a border.
struct LineFormat {
  bool none = false;           // stated invisible (a:noFill); the other fields do not apply
  std::optional<Rgb> color;    // nullopt: automatic
  std::optional<double> width; // points
  std::optional<LineDash> dash;
  struct Look {
    bool solid_fill = false;          // an a:solidFill, even of a colour no reader knows
    std::optional<StatedColor> color; // its colour
  };
  ForDrawing<Look> drawing{};
  bool operator==(const LineFormat &) const = default;
};

// The shape properties of an element (c:spPr): its fill and its outline.
struct ShapeFormat {
  std::optional<Fill> fill;
  std::optional<LineFormat> line;
  struct Look {
    bool solid_fill = false;               // an a:solidFill, even of a colour no reader knows
    std::optional<StatedColor> fill_color; // its colour
    bool other_fill = false;               // a gradient, pattern or picture fill
  };
  ForDrawing<Look> drawing{};
  bool operator==(const ShapeFormat &) const = default;
};

struct Font {
  std::optional<std::string> name; // Latin typeface
  std::optional<double> size;      // points
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<Rgb> color;
  struct Look {
    std::optional<StatedColor> color;
    // The typeface the text is set in: the first the run properties name themselves (a:latin,
    // else a:ea; not a theme's, "+mn-lt"), those of the first run over the paragraph's defaults.
    std::optional<std::string> typeface;
  };
  ForDrawing<Look> drawing{};
  bool operator==(const Font &) const = default;
};

// --- Texts ------------------------------------------------------------------------------------

// The chart title or an axis title.
struct Title {
  std::string text;           // typed text, lines joined by "\n"; empty with a reference
  std::string text_reference; // a title taken from a cell ("'EX1'!$B$1"), else empty
  std::optional<Font> font;
  std::optional<double> rotation; // degrees, clockwise positive (-90: reads from bottom to top)
  std::optional<bool> overlay;    // drawn over the plot area instead of beside it
  ShapeFormat format;
  struct Look {
    std::string text_direction; // a:bodyPr vert ("vert270"), empty when not stated
    bool manual_layout = false; // placed by hand (c:manualLayout)
  };
  ForDrawing<Look> drawing{};
  bool operator==(const Title &) const = default;
};

enum class LegendPosition { Right, Left, Top, Bottom, TopRight };

struct Legend {
  std::optional<LegendPosition> position; // nullopt: right
  std::optional<bool> overlay;
  std::optional<Font> font;
  ShapeFormat format;
  struct Look {
    bool entries_formatted = false; // c:legendEntry: entries of their own look
  };
  ForDrawing<Look> drawing{};
  bool operator==(const Legend &) const = default;
};

struct NumberFormat {
  std::string code = "General";
  bool source_linked = true; // follows the format of the cells it shows
  bool operator==(const NumberFormat &) const = default;
};

// --- Series -----------------------------------------------------------------------------------

enum class MarkerSymbol {
  None,
  Square,
  Diamond,
  Triangle,
  X,
  Star,
  Dot,
  Dash,
  Circle,
  Plus,
  Automatic, // the application's symbol for the series' position
};

struct Marker {
  std::optional<MarkerSymbol> symbol;
  std::optional<int> size; // points, 2 … 72
  ShapeFormat format;      // fill: the marker's inside; line: its border
  struct Look {
    std::string symbol; // c:symbol as the file has it, also one the model does not know
  };
  ForDrawing<Look> drawing{};
  bool operator==(const Marker &) const = default;
};

// A reference to cells of a worksheet: the categories (X values), the values or the name.
struct DataReference {
  std::string formula; // "'EX1'!$A$2:$A$9"; empty: none
  bool text = false;   // the cells are texts (c:strRef), not numbers (c:numRef)
  bool empty() const { return formula.empty(); }
  bool operator==(const DataReference &) const = default;
};

struct Series {
  std::optional<std::uint32_t> index; // c:idx, unique in the chart; nullopt: numbered when written
  std::optional<std::uint32_t> order; // c:order, the plot order
  std::string name;                   // a typed name, or empty
  std::string name_reference;         // a name taken from a cell, or empty
  DataReference categories;           // categories, or the X values of a scatter series
  DataReference values;               // values, or the Y values of a scatter series
  ShapeFormat format;                 // line of a line/scatter series; fill of a column/area one
  std::optional<Marker> marker;
  std::optional<bool> smooth;
  struct Look {
    bool trendline = false;
    bool error_bars = false;
    bool point_formats = false; // c:dPt: points of their own look
    bool data_labels = false;   // values, categories or names shown at the points
    bool values_shown = false;  // the points' values among them (c:showVal)
    std::string label_format;   // the labels' number format code, empty when not stated
    std::optional<Font> label_font;
  };
  ForDrawing<Look> drawing{};
  bool operator==(const Series &) const = default;
};

// --- Chart groups -----------------------------------------------------------------------------

enum class ChartType {
  Line,
  Bar, // columns or bars, see BarDirection
  Area,
  Scatter,
  Pie,
  Doughnut,
  Radar,
  Bubble,
  Other, // a type the model does not describe (3-D, stock, surface…): kept as the file has it
};

enum class BarDirection { Column, Bar };

enum class Grouping { Standard, Clustered, Stacked, PercentStacked };

enum class ScatterStyle { LineMarker, Line, Marker, Smooth, SmoothMarker, None };

// One chart group (c:lineChart, c:barChart, …): series of one type plotted on one axis pair.
struct ChartGroup {
  ChartType type = ChartType::Line;
  std::optional<BarDirection> bar_direction; // Bar only
  std::optional<Grouping> grouping;          // Line, Bar, Area
  std::optional<ScatterStyle> scatter_style; // Scatter only
  std::optional<bool> vary_colors;           // one colour per point
  std::optional<bool> show_markers;          // Line only (c:marker): markers of the group
  std::optional<int> gap_width;              // Bar: gap between clusters, % of a bar's width
  std::optional<int> overlap;                // Bar: -100 … 100 %
  std::vector<Series> series;                // in the order the file lists them
  std::vector<std::uint32_t> axis_ids;       // the axes it is plotted on; none for a pie
  struct Look {
    std::string element;        // the group's element ("bar3DChart"), also of ChartType::Other
    bool lines_or_bars = false; // drop lines, high-low lines or up-down bars
  };
  ForDrawing<Look> drawing{};
  bool operator==(const ChartGroup &) const = default;
};

// --- Axes -------------------------------------------------------------------------------------

enum class AxisKind {
  Category, // c:catAx: categories as texts
  Date,     // c:dateAx: categories on a time scale
  Value,    // c:valAx: also both axes of a scatter chart
  Series,   // c:serAx: the depth axis of a 3-D chart
};

enum class AxisPosition { Bottom, Left, Right, Top };

enum class TimeUnit { Days, Months, Years };

// Where this axis crosses the axis it crosses (its c:crossAx), in that axis' values.
enum class CrossingKind { AutoZero, Minimum, Maximum, At };
struct AxisCrossing {
  CrossingKind kind = CrossingKind::AutoZero;
  double at = 0; // with CrossingKind::At
  bool operator==(const AxisCrossing &) const = default;
};

// Whether a value axis crosses the category axis crossing it between categories or at them.
enum class CrossBetween { Between, MidCategory };

enum class TickMark { None, Inside, Outside, Cross };

enum class TickLabelPosition { NextTo, High, Low, None };

enum class DisplayUnit {
  Hundreds,
  Thousands,
  TenThousands,
  HundredThousands,
  Millions,
  TenMillions,
  HundredMillions,
  Billions,
  Trillions,
  Custom, // DisplayUnits::custom
};

// Values shown divided by a unit ("in thousands").
struct DisplayUnits {
  DisplayUnit unit = DisplayUnit::Thousands;
  double custom = 1;  // the divisor of DisplayUnit::Custom
  bool label = false; // the unit is named beside the axis
  bool operator==(const DisplayUnits &) const = default;
};

struct Gridlines {
  std::optional<LineFormat> line;
  bool operator==(const Gridlines &) const = default;
};

struct Axis {
  std::uint32_t id = 0; // c:axId, unique in the chart
  AxisKind kind = AxisKind::Value;
  bool deleted = false; // present in the file but not shown
  AxisPosition position = AxisPosition::Bottom;
  std::uint32_t cross_axis_id = 0; // the axis this one crosses

  // Scale.
  std::optional<double> minimum;
  std::optional<double> maximum;
  std::optional<double> log_base; // logarithmic scale of that base; nullopt: linear
  bool reversed = false;          // plotted from maximum to minimum
  std::optional<double> major_unit;
  std::optional<double> minor_unit;
  std::optional<TimeUnit> base_time_unit; // Date axes only
  std::optional<TimeUnit> major_time_unit;
  std::optional<TimeUnit> minor_time_unit;
  // Date axes: the file's c:auto, whether the application may choose between a date and a text
  // axis itself from the cells.
  std::optional<bool> automatic_kind;

  std::optional<AxisCrossing> crossing;      // nullopt: at the automatic zero
  std::optional<CrossBetween> cross_between; // Value axes only
  std::optional<DisplayUnits> display_units; // Value axes only; nullopt: values as they are

  std::optional<NumberFormat> number_format;
  std::optional<TickMark> major_tick_mark;
  std::optional<TickMark> minor_tick_mark;
  std::optional<TickLabelPosition> tick_label_position;
  std::optional<Gridlines> major_gridlines; // nullopt: none drawn
  std::optional<Gridlines> minor_gridlines;
  std::optional<Title> title;
  ShapeFormat format;                        // the axis line
  std::optional<Font> tick_font;             // the tick labels
  std::optional<double> tick_label_rotation; // degrees, as Title::rotation
  struct Look {
    std::optional<int> tick_label_skip; // c:tickLblSkip: every n-th category labelled
    std::optional<int> tick_mark_skip;  // c:tickMarkSkip: every n-th category marked
  };
  ForDrawing<Look> drawing{};
  bool operator==(const Axis &) const = default;
};

// --- The chart --------------------------------------------------------------------------------

struct ChartModel {
  bool date1904 = false; // serials of the references are those of the 1904 date system
  std::optional<bool> rounded_corners;
  std::optional<Title> title; // nullopt: no title of its own
  // With no title: whether the application's automatic title (a lone series' name) is off.
  std::optional<bool> auto_title_deleted;
  std::vector<ChartGroup> groups; // in plot order
  std::vector<Axis> axes;
  std::optional<Legend> legend;          // nullopt: no legend
  std::optional<bool> plot_visible_only; // only the cells shown are plotted
  ShapeFormat chart_area;                // the chart space's background and border
  ShapeFormat plot_area;
  std::optional<Font> text_font; // the chart's default text
  struct Look {
    std::string blanks_as;                // c:dispBlanksAs: "gap", "zero", "span"; empty: gap
    bool plot_area_manual_layout = false; // the plot area placed by hand
    bool data_table = false;              // c:dTable under the plot
  };
  ForDrawing<Look> drawing{};
  bool operator==(const ChartModel &) const = default;

  // Every series of every group, in plot order; SeriesAt(k) is the k-th of them (from 0) and
  // throws std::out_of_range past the last.
  std::size_t SeriesCount() const;
  Series &SeriesAt(std::size_t k);
  const Series &SeriesAt(std::size_t k) const;

  // The axis with that id, or null.
  Axis *AxisById(std::uint32_t id);
  const Axis *AxisById(std::uint32_t id) const;
};

// Appends a copy of `series` at the end of the first group, numbered (c:idx and c:order) after
// every series of the chart. Throws std::logic_error for a chart without groups.
Series &AppendSeries(ChartModel &chart, Series series);

// The category (X) and value (Y) axis of an axis group; null where the chart has none.
template <class AxisType> struct BasicAxisPair {
  AxisType *category = nullptr;
  AxisType *value = nullptr;
};
using AxisPair = BasicAxisPair<Axis>;
using ConstAxisPair = BasicAxisPair<const Axis>;

enum class AxisGroup { Primary, Secondary };

// The primary pair is that of the first group with axes; the secondary pair is that of the first
// group plotted on other axes. A scatter or bubble group has two value axes: its first listed one
// is its X (category) axis.
AxisPair AxesOf(ChartModel &chart, AxisGroup group);
ConstAxisPair AxesOf(const ChartModel &chart, AxisGroup group);

// The axis that `axis` crosses (its cross_axis_id), or null.
Axis *CrossingAxis(ChartModel &chart, const Axis &axis);
const Axis *CrossingAxis(const ChartModel &chart, const Axis &axis);

} // namespace trevallo::workbook::chart
