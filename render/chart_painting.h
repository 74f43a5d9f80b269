// The painter's own parts (not a public header): the layout of one chart in points as the Qt
// painter measures it, and the pieces that draw it: styles (pens, fonts, crisp lines), the axes,
// the series, the legend and the titles. Everything here is per call: no state outlives a chart,
// so charts draw on as many threads as there are, each with its own painter.
#pragma once

#include <string>
#include <vector>

#include <QBrush>
#include <QFont>
#include <QPen>
#include <QRectF>

#include "axis_ticks.h"
#include "chart_drawing.h"
#include "chart_geometry.h"

class QPainter;
class QPaintDevice;

namespace trevallo::render::painting {

constexpr double kTickLength = 4;      // points, as the spreadsheet programs draw major ticks
constexpr double kMinorTickLength = 2; // and minor ones
constexpr double kLabelGap = 3;        // points between a tick and its label
constexpr double kLegendSample = 20;

// A tick label where the layout put it: level, in `box` aligned by `flags`; turned, hanging from
// the box's `anchor` by the axis' rotation.
struct PlacedLabel {
  std::string text;
  QRectF box;
  Qt::Alignment flags;
  QPointF anchor;
};

struct AxisLayout {
  const AxisDrawing *axis = nullptr;
  AxisScale scale;
  QFont tick_font;
  QFont title_font;
  double label_extent = 0; // the tick labels' room across the axis
  int label_skip = 1;      // every n-th label shown
  std::vector<std::string> title_lines;
  std::vector<PlacedLabel> labels; // the tick labels shown, in the ticks' order
  double line = 0;                 // where the axis line lies across the plot
  bool shown() const { return axis && axis->visible; }
  bool labelled() const { return shown() && axis->tick_labels != TickLabelPosition::None; }
};

struct Layout {
  double width = 0, height = 0; // the chart, in points
  double dpi = 96;
  double k = 1;      // device pixels per point
  QPointF origin;    // the chart's top left corner on the device
  bool snap = false; // lines snapped to the device's pixels (a picture of pixels)
  const QPaintDevice *device = nullptr; // where the text is measured
  QRectF plot;                          // the plot area's inner rectangle, in points
  AxisLayout x, y, y2;                  // y2: the secondary value axis
  // On a date axis a point lies at the start of its base unit's period (its day, month or
  // year), as the spreadsheet programs place it: times of day and days of the month do not show.
  bool x_dates = false;
  bool date1904 = false;
  // Bars lying down: `x` is then the value axis along the bottom and `y` the category axis up
  // the left, the first category at the bottom.
  bool horizontal = false;
  double column_unit = 1; // the X width one category's columns share
  bool x_labels_above = false, y_labels_right = false;
  QFont title_font, legend_font;
  std::vector<std::string> title_lines;
  QRectF title_box, legend_box, x_title_box, y_title_box, y2_title_box;
  SeriesSpans spans;              // each series' points in value units, stacks resolved
  std::vector<QFont> label_fonts; // each series' data labels
  std::vector<std::string> not_drawn;
};

// ---- styles (painter_style.cpp)
QColor ToColor(const Rgb &rgb);
QString ToText(const std::string &text);
// The font of a text in points on a painter scaled to points; a family the machine lacks is
// replaced by one of its kind, and the replacement named in the layout's warnings.
QFont ToFont(const FontStyle &style, Layout &layout);
QPen ToPen(const LineStyle &line);
// A pen of a whole number of device pixels, for lines snapped with Snap.
QPen CrispPen(const LineStyle &line, const Layout &layout);
QBrush ToBrush(const FillStyle &fill);
double LineHeight(const Layout &layout, const QFont &font);
double TextWidth(const Layout &layout, const QFont &font, const QString &text);
// A horizontal (`vertical` false: a y) or vertical line's coordinate in points snapped so that
// the line of `width` points covers whole device pixels.
double SnapX(const Layout &layout, double x, double width);
double SnapY(const Layout &layout, double y, double width);
void DrawText(QPainter &painter, const QRectF &box, int flags, const std::string &text,
              const QFont &font, const FontStyle &style);

// ---- positions (chart_layout.cpp)
// Where a chart's lines meet the device's pixels: snapped on a picture of pixels drawn without
// turning, `k` device pixels a point from `origin`.
struct PixelGrid {
  bool snap = false;
  double k = 1;
  QPointF origin;
};
Layout ComputeLayout(double width, double height, double dpi, const QPaintDevice *device,
                     const ChartDrawing &chart, const PixelGrid &grid = {});
// The layout PaintChart draws `chart` by into `target` of `painter` (chart_painter.cpp).
Layout LayoutFor(QPainter &painter, const QRectF &target, const ChartDrawing &chart);
double MapX(const Layout &layout, double x); // NaN where the axis cannot show it
double MapY(const Layout &layout, const AxisLayout &axis, double y);
double PointX(const Layout &layout, double x); // a point's X, its date at its base unit
const AxisLayout &ValueAxisOf(const Layout &layout, const SeriesDrawing &series);
// A series' point: its category (or X) across the plot, its value along its value axis, each on
// its side (the other way round for bars lying down); NaN where an axis cannot show it.
QPointF PlotAt(const Layout &layout, const SeriesDrawing &series, double x, double value);
double CrossingValue(const AxisDrawing &axis, const AxisScale &scale);

// ---- drawing
void DrawGridlines(QPainter &painter, const Layout &layout); // painter_axes.cpp
void DrawAxes(QPainter &painter, const Layout &layout);      // painter_axes.cpp
void DrawSeries(QPainter &painter, const Layout &layout, const ChartDrawing &chart); // series
void DrawMarkers(QPainter &painter, const Layout &layout, const SeriesDrawing &series,
                 const std::vector<QPointF> &at); // painter_series.cpp
void DrawDataLabels(QPainter &painter, const Layout &layout, const ChartDrawing &chart);
void DrawLegend(QPainter &painter, const Layout &layout, const ChartDrawing &chart);
void DrawTitles(QPainter &painter, const Layout &layout, const ChartDrawing &chart);

} // namespace trevallo::render::painting
