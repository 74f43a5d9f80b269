// The GDI+ painter's own parts (not a public header): the layout of one chart in points as GDI+
// measures its texts, placed by the same rules as the Qt painter's layout (chart_layout.cpp),
// and the pieces that draw it. Everything is per call: nothing outlives a chart.
#pragma once

// windows.h before gdiplus.h, which needs its types; min and max stay std's.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <gdiplus.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/axis_ticks.h"
#include "render/chart_drawing.h"
#include "render/chart_geometry.h"

namespace trevallo::render::gdiplus {

constexpr double kTickLength = 4; // points, as the Qt painter draws them
constexpr double kMinorTickLength = 2;
constexpr double kLabelGap = 3;
constexpr double kLegendSample = 20;

std::wstring Wide(std::string_view utf8);

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  double width() const { return right - left; }
  double height() const { return bottom - top; }
  double center_x() const { return (left + right) / 2; }
  double center_y() const { return (top + bottom) / 2; }
  bool empty() const { return !(right > left) || !(bottom > top); }
};

// A text's font as GDI+ draws it: sized in pixels, for text is set without a world transform
// (Wine's GDI+ draws no Chinese glyphs through a scaling one).
struct TextFont {
  std::shared_ptr<Gdiplus::Font> font;
  double k = 1; // pixels per point
  FontStyle style;
  double line = 0; // ascent and descent: a line's height
};

enum class Align { Near, Center, Far };

// A text drawn in `box`, aligned along and across it.
struct PlacedText {
  std::string text;
  Box box;
  Align along = Align::Center, across = Align::Center;
};

struct AxisPlan {
  const AxisDrawing *axis = nullptr;
  AxisScale scale;
  TextFont tick_font, title_font;
  double label_extent = 0;
  int label_skip = 1;
  std::vector<std::string> title_lines;
  std::vector<PlacedText> labels;
  double line = 0; // where the axis line lies across the plot
  bool shown() const { return axis && axis->visible; }
  bool labelled() const { return shown() && axis->tick_labels != TickLabelPosition::None; }
};

struct Plan {
  double width = 0, height = 0; // points
  double k = 1;                 // pixels per point
  Gdiplus::Graphics *measure = nullptr;
  Box plot;
  AxisPlan x, y;
  bool x_dates = false, date1904 = false;
  double column_unit = 1;
  TextFont title_font, legend_font;
  std::vector<std::string> title_lines;
  Box title_box, legend_box, x_title_box, y_title_box;
  SeriesSpans spans;
  std::vector<std::string> not_drawn;
};

// ---- texts (gdiplus_text.cpp)
TextFont MakeFont(const FontStyle &style, Plan &plan);
// In points.
double TextWidth(const Plan &plan, const TextFont &font, const std::string &text);
Gdiplus::Color ToColor(const Rgb &rgb);
void DrawText(Gdiplus::Graphics &graphics, const PlacedText &text, const TextFont &font);

// ---- positions (gdiplus_layout.cpp)
Plan PlanChart(Gdiplus::Graphics &measure, double width, double height, double k,
               const ChartDrawing &chart);
double MapX(const Plan &plan, double x);
double MapY(const Plan &plan, double y);
double PointX(const Plan &plan, double x);
double CrossingValue(const AxisDrawing &axis, const AxisScale &scale);

// ---- drawing (gdiplus_painter.cpp, gdiplus_series.cpp)
void PaintPlan(Gdiplus::Graphics &graphics, const Plan &plan, const ChartDrawing &chart);
void DrawSeries(Gdiplus::Graphics &graphics, const Plan &plan, const ChartDrawing &chart);
std::unique_ptr<Gdiplus::Pen> MakePen(const LineStyle &line);
void DrawMarker(Gdiplus::Graphics &graphics, const MarkerStyle &marker, Gdiplus::PointF at);

} // namespace trevallo::render::gdiplus
