// The chart with GDI+ from its plan, in the spreadsheet programs' order: the chart area, the plot
// area's fill, gridlines, border, the series, the axes with their ticks and labels, the titles
// and the legend.
#include <algorithm>
#include <cmath>

#include "gdiplus_painting.h"

namespace trevallo::render::gdiplus {

namespace {

Gdiplus::REAL F(double value) { return static_cast<Gdiplus::REAL>(value); }

void Line(Gdiplus::Graphics &graphics, Gdiplus::Pen &pen, double x0, double y0, double x1,
          double y1) {
  graphics.DrawLine(&pen, F(x0), F(y0), F(x1), F(y1));
}

std::pair<double, double> TickSpan(TickMark mark, double length) {
  switch (mark) {
  case TickMark::None: return {0.0, 0.0};
  case TickMark::Inside: return {-length, 0.0};
  case TickMark::Outside: return {0.0, length};
  case TickMark::Cross: return {-length, length};
  }
  return {0.0, 0.0};
}

// The X axis' major marks: between the categories on a category axis, at the ticks otherwise.
std::vector<double> MajorMarks(const AxisPlan &axis) {
  std::vector<double> marks;
  if (axis.axis->kind == AxisKind::Category && axis.scale.minimum == 0.5) {
    for (std::size_t i = 0; i <= axis.scale.ticks.size(); ++i)
      if (EveryNth(i, axis.axis->tick_mark_skip) || i == axis.scale.ticks.size())
        marks.push_back(0.5 + static_cast<double>(i));
    return marks;
  }
  for (std::size_t i = 0; i < axis.scale.ticks.size(); ++i)
    if (axis.axis->kind != AxisKind::Category || EveryNth(i, axis.axis->tick_mark_skip))
      marks.push_back(axis.scale.ticks[i].position);
  return marks;
}

std::vector<double> Positions(const AxisScale &scale) {
  std::vector<double> positions;
  for (const AxisTick &tick : scale.ticks)
    positions.push_back(tick.position);
  return positions;
}

void DrawGridlines(Gdiplus::Graphics &graphics, const Plan &plan) {
  const Box &plot = plan.plot;
  const auto vertical = [&](const LineStyle &style, const std::vector<double> &xs) {
    if (const auto pen = MakePen(style))
      for (double x : xs)
        if (const double at = MapX(plan, x); std::isfinite(at))
          Line(graphics, *pen, at, plot.top, at, plot.bottom);
  };
  const auto horizontal = [&](const LineStyle &style, const std::vector<double> &ys) {
    if (const auto pen = MakePen(style))
      for (double y : ys)
        if (const double at = MapY(plan, y); std::isfinite(at))
          Line(graphics, *pen, plot.left, at, plot.right, at);
  };
  if (plan.x.shown()) {
    vertical(plan.x.axis->minor_gridlines, plan.x.scale.minor);
    vertical(plan.x.axis->major_gridlines, plan.x.axis->kind == AxisKind::Category
                                               ? MajorMarks(plan.x)
                                               : Positions(plan.x.scale));
  }
  if (plan.y.shown()) {
    horizontal(plan.y.axis->minor_gridlines, plan.y.scale.minor);
    horizontal(plan.y.axis->major_gridlines, Positions(plan.y.scale));
  }
}

void DrawXAxis(Gdiplus::Graphics &graphics, const Plan &plan) {
  const AxisDrawing &axis = *plan.x.axis;
  if (const auto pen = MakePen(axis.line)) {
    Line(graphics, *pen, plan.plot.left, plan.x.line, plan.plot.right, plan.x.line);
    const auto marks = [&](const std::vector<double> &at, TickMark mark, double length) {
      const auto [in, out] = TickSpan(mark, length);
      for (double value : at)
        if (const double x = MapX(plan, value); std::isfinite(x) && out > in)
          Line(graphics, *pen, x, plan.x.line + in, x, plan.x.line + out);
    };
    marks(MajorMarks(plan.x), axis.major_tick_mark, kTickLength);
    marks(plan.x.scale.minor, axis.minor_tick_mark, kMinorTickLength);
  }
  const double degrees = axis.tick_label_rotation;
  for (const PlacedText &label : plan.x.labels) {
    if (degrees == 0) {
      DrawText(graphics, label, plan.x.tick_font);
      continue;
    }
    // Turned: hanging from under its tick, ending there when turned against the clock.
    const double anchor_x = label.box.center_x();
    const double anchor_y =
        label.box.top + std::fabs(plan.x.tick_font.line / 2 * std::cos(degrees * 3.14159265 / 180));
    const Gdiplus::GraphicsState state = graphics.Save();
    graphics.TranslateTransform(F(anchor_x), F(anchor_y));
    graphics.RotateTransform(F(degrees));
    const bool ends_here = degrees < 0;
    PlacedText turned{label.text, ends_here ? Box{-800, -200, 0, 200} : Box{0, -200, 800, 200},
                      ends_here ? Align::Far : Align::Near, Align::Center};
    DrawText(graphics, turned, plan.x.tick_font);
    graphics.Restore(state);
  }
}

void DrawValueAxis(Gdiplus::Graphics &graphics, const Plan &plan) {
  const AxisDrawing &axis = *plan.y.axis;
  const double x = plan.y.line;
  if (const auto pen = MakePen(axis.line)) {
    Line(graphics, *pen, x, plan.plot.top, x, plan.plot.bottom);
    const auto marks = [&](const std::vector<double> &at, TickMark mark, double length) {
      const auto [in, out] = TickSpan(mark, length);
      for (double value : at)
        if (const double y = MapY(plan, value); std::isfinite(y) && out > in)
          Line(graphics, *pen, x - in, y, x - out, y);
    };
    marks(Positions(plan.y.scale), axis.major_tick_mark, kTickLength);
    marks(plan.y.scale.minor, axis.minor_tick_mark, kMinorTickLength);
  }
  for (const PlacedText &label : plan.y.labels)
    DrawText(graphics, label, plan.y.tick_font);
  if (!axis.display_unit_label.empty() && axis.tick_labels != TickLabelPosition::None) {
    const double line = plan.y.tick_font.line;
    DrawText(graphics,
             {axis.display_unit_label, Box{x - 400, plan.plot.top - line - 1, x, plan.plot.top - 1},
              Align::Far, Align::Far},
             plan.y.tick_font);
  }
}

// Lines of a title, one under the other from `top`, centred (or `along`) in `box`'s width.
void DrawLines(Gdiplus::Graphics &graphics, const Box &box, double top, Align along,
               const std::vector<std::string> &lines, const TextFont &font) {
  for (const std::string &text : lines) {
    DrawText(graphics, {text, Box{box.left, top, box.right, top + font.line}, along, Align::Center},
             font);
    top += font.line;
  }
}

void DrawTitles(Gdiplus::Graphics &graphics, const Plan &plan) {
  DrawLines(graphics, plan.title_box, plan.title_box.top, Align::Center, plan.title_lines,
            plan.title_font);
  if (!plan.x_title_box.empty()) {
    const Box box{plan.plot.left, plan.x_title_box.top, plan.plot.right, plan.x_title_box.bottom};
    const double total = plan.x.title_font.line * static_cast<double>(plan.x.title_lines.size());
    DrawLines(graphics, box, box.bottom - total, Align::Center, plan.x.title_lines,
              plan.x.title_font);
  }
  if (plan.y_title_box.empty()) return;
  const double total = plan.y.title_font.line * static_cast<double>(plan.y.title_lines.size());
  if (!plan.y.axis->title_rotated) {
    DrawLines(graphics, plan.y_title_box, plan.plot.center_y() - total / 2, Align::Near,
              plan.y.title_lines, plan.y.title_font);
    return;
  }
  // Read bottom to top, centred along the plot's height.
  const Gdiplus::GraphicsState state = graphics.Save();
  graphics.TranslateTransform(F(plan.y_title_box.left), F(plan.plot.center_y()));
  graphics.RotateTransform(-90);
  const double half = plan.plot.height() / 2;
  DrawLines(graphics, Box{-half, 0, half, plan.y_title_box.width()}, 0, Align::Center,
            plan.y.title_lines, plan.y.title_font);
  graphics.Restore(state);
}

void DrawLegend(Gdiplus::Graphics &graphics, const Plan &plan, const ChartDrawing &chart) {
  if (!chart.legend || chart.series.empty()) return;
  const double line = plan.legend_font.line;
  const bool row = chart.legend_position == LegendPosition::Top ||
                   chart.legend_position == LegendPosition::Bottom;
  double x = plan.legend_box.left + 6, y = plan.legend_box.top + 4;
  for (const SeriesDrawing &series : chart.series) {
    const double middle = y + line / 2;
    if (series.kind == PlotKind::Line) {
      if (const auto pen = MakePen(series.line))
        Line(graphics, *pen, x, middle, x + kLegendSample, middle);
      DrawMarker(graphics, series.marker, Gdiplus::PointF(F(x + kLegendSample / 2), F(middle)));
    } else {
      const double side = std::min(line * 0.7, kLegendSample);
      const Gdiplus::RectF square(F(x + (kLegendSample - side) / 2), F(middle - side / 2), F(side),
                                  F(side));
      const Gdiplus::SolidBrush brush(ToColor(series.fill.color));
      if (series.fill.visible) graphics.FillRectangle(&brush, square);
      if (const auto pen = MakePen(series.line)) graphics.DrawRectangle(pen.get(), square);
    }
    const double width = TextWidth(plan, plan.legend_font, series.name);
    DrawText(graphics,
             {series.name, Box{x + kLegendSample + 4, y, x + kLegendSample + 6 + width, y + line},
              Align::Near, Align::Center},
             plan.legend_font);
    if (row)
      x += kLegendSample + 4 + width + 10;
    else
      y += line;
  }
}

Gdiplus::RectF RectOf(const Box &box) {
  return Gdiplus::RectF(F(box.left), F(box.top), F(box.width()), F(box.height()));
}

} // namespace

std::unique_ptr<Gdiplus::Pen> MakePen(const LineStyle &line) {
  if (!line.visible) return nullptr;
  auto pen = std::make_unique<Gdiplus::Pen>(ToColor(line.color), F(std::max(0.25, line.width)));
  pen->SetLineJoin(Gdiplus::LineJoinRound);
  // DrawingML's preset dashes, in line widths: dash, then space.
  std::vector<Gdiplus::REAL> pattern;
  switch (line.dash) {
  case Dash::Solid: break;
  case Dash::Dot:
  case Dash::SysDot: pattern = {1, 1}; break;
  case Dash::Dash: pattern = {4, 3}; break;
  case Dash::LongDash: pattern = {8, 3}; break;
  case Dash::DashDot: pattern = {4, 3, 1, 3}; break;
  case Dash::LongDashDot: pattern = {8, 3, 1, 3}; break;
  case Dash::LongDashDotDot: pattern = {8, 3, 1, 3, 1, 3}; break;
  case Dash::SysDash: pattern = {3, 1}; break;
  case Dash::SysDashDot: pattern = {3, 1, 1, 1}; break;
  case Dash::SysDashDotDot: pattern = {3, 1, 1, 1, 1, 1}; break;
  }
  if (!pattern.empty()) pen->SetDashPattern(pattern.data(), static_cast<INT>(pattern.size()));
  return pen;
}

void DrawMarker(Gdiplus::Graphics &graphics, const MarkerStyle &marker, Gdiplus::PointF at) {
  if (marker.shape == MarkerShape::None) return;
  const auto pen = MakePen(marker.line);
  const Gdiplus::SolidBrush brush(ToColor(marker.fill.color));
  const double h = std::clamp(marker.size, 2.0, 72.0) / 2;
  const auto line = [&](double x0, double y0, double x1, double y1) {
    if (pen) Line(graphics, *pen, at.X + x0, at.Y + y0, at.X + x1, at.Y + y1);
  };
  std::vector<Point> outline;
  switch (marker.shape) {
  case MarkerShape::Circle: {
    const Gdiplus::RectF box(F(at.X - h), F(at.Y - h), F(2 * h), F(2 * h));
    if (marker.fill.visible) graphics.FillEllipse(&brush, box);
    if (pen) graphics.DrawEllipse(pen.get(), box);
    return;
  }
  case MarkerShape::Star: line(0, -h, 0, h); [[fallthrough]];
  case MarkerShape::X:
    line(-h, -h, h, h);
    line(-h, h, h, -h);
    return;
  case MarkerShape::Plus:
    line(-h, 0, h, 0);
    line(0, -h, 0, h);
    return;
  case MarkerShape::Diamond: outline = {{0, -h}, {h, 0}, {0, h}, {-h, 0}}; break;
  case MarkerShape::Triangle: outline = {{0, -h}, {h, h}, {-h, h}}; break;
  case MarkerShape::Dash: outline = {{-h, -h / 4}, {h, -h / 4}, {h, h / 4}, {-h, h / 4}}; break;
  case MarkerShape::Dot:
    outline = {{-h / 4, -h / 4}, {h / 4, -h / 4}, {h / 4, h / 4}, {-h / 4, h / 4}};
    break;
  default: outline = {{-h, -h}, {h, -h}, {h, h}, {-h, h}}; break;
  }
  std::vector<Gdiplus::PointF> points;
  for (const Point &corner : outline)
    points.emplace_back(F(at.X + corner.x), F(at.Y + corner.y));
  if (marker.fill.visible)
    graphics.FillPolygon(&brush, points.data(), static_cast<INT>(points.size()));
  if (pen) graphics.DrawPolygon(pen.get(), points.data(), static_cast<INT>(points.size()));
}

void PaintPlan(Gdiplus::Graphics &graphics, const Plan &plan, const ChartDrawing &chart) {
  const Box whole{0, 0, plan.width, plan.height};
  if (chart.chart_fill.visible) {
    const Gdiplus::SolidBrush fill(ToColor(chart.chart_fill.color));
    graphics.FillRectangle(&fill, RectOf(whole));
  }
  if (chart.plot_fill.visible) {
    const Gdiplus::SolidBrush fill(ToColor(chart.plot_fill.color));
    graphics.FillRectangle(&fill, RectOf(plan.plot));
  }
  DrawGridlines(graphics, plan);
  if (const auto pen = MakePen(chart.plot_border))
    graphics.DrawRectangle(pen.get(), RectOf(plan.plot));
  DrawSeries(graphics, plan, chart);
  if (plan.x.shown()) DrawXAxis(graphics, plan);
  if (plan.y.shown()) DrawValueAxis(graphics, plan);
  DrawTitles(graphics, plan);
  DrawLegend(graphics, plan, chart);
  if (const auto pen = MakePen(chart.chart_border)) {
    const double inset = chart.chart_border.width / 2;
    graphics.DrawRectangle(pen.get(),
                           RectOf(Box{inset, inset, whole.right - inset, whole.bottom - inset}));
  }
}

} // namespace trevallo::render::gdiplus
