// The series in the plot area with GDI+: areas, then columns, then lines (straight or smoothed)
// with their markers; every position from the toolkit-free scales, stacks and curves.
#include <algorithm>
#include <cmath>
#include <optional>

#include "gdiplus_painting.h"

namespace trevallo::render::gdiplus {

namespace {

Gdiplus::PointF At(double x, double y) {
  return Gdiplus::PointF(static_cast<Gdiplus::REAL>(x), static_cast<Gdiplus::REAL>(y));
}

bool Stacked(const SeriesDrawing &series) {
  return series.stacking == Stacking::Stacked || series.stacking == Stacking::PercentStacked;
}

// Each column series' slot in its cluster (the series of a stack share one) and their count.
std::pair<std::vector<int>, int> ColumnSlots(const ChartDrawing &chart) {
  std::vector<int> slot;
  int count = 0, stack_slot = -1;
  for (const SeriesDrawing &series : chart.series) {
    if (series.kind != PlotKind::Column) {
      slot.push_back(-1);
    } else if (Stacked(series) && stack_slot >= 0) {
      slot.push_back(stack_slot);
    } else {
      if (Stacked(series)) stack_slot = count;
      slot.push_back(count++);
    }
  }
  return {slot, count};
}

double PlotY(const Plan &plan, double value) {
  const double y = MapY(plan, value);
  return std::isfinite(y) ? y : plan.plot.bottom;
}

void DrawColumns(Gdiplus::Graphics &graphics, const Plan &plan, const ChartDrawing &chart,
                 std::size_t s, int slot, int count) {
  const SeriesDrawing &series = chart.series[s];
  const double base_value = CrossingValue(*plan.y.axis, plan.y.scale);
  const Span across = ColumnSpan(0, slot, count, chart.gap_width, chart.overlap);
  const double per_x = plan.plot.width() / (plan.x.scale.maximum - plan.x.scale.minimum);
  const auto pen = MakePen(series.line);
  const Gdiplus::SolidBrush brush(ToColor(series.fill.color));
  for (std::size_t i = 0; i < series.points.size(); ++i) {
    const auto &span = plan.spans[s][i];
    if (!span || !series.points[i].y) continue;
    const double middle = PointX(plan, series.points[i].x);
    const double y0 = PlotY(plan, span->from == 0 ? base_value : span->from);
    const double y1 = PlotY(plan, span->to);
    const double x0 = middle + across.from * plan.column_unit * per_x;
    const double x1 = middle + across.to * plan.column_unit * per_x;
    if (!std::isfinite(x0) || !std::isfinite(x1)) continue;
    const Gdiplus::RectF rect(static_cast<Gdiplus::REAL>(std::min(x0, x1)),
                              static_cast<Gdiplus::REAL>(std::min(y0, y1)),
                              static_cast<Gdiplus::REAL>(std::fabs(x1 - x0)),
                              static_cast<Gdiplus::REAL>(std::fabs(y1 - y0)));
    if (series.fill.visible) graphics.FillRectangle(&brush, rect);
    if (pen) graphics.DrawRectangle(pen.get(), rect);
  }
}

void DrawArea(Gdiplus::Graphics &graphics, const Plan &plan, const ChartDrawing &chart,
              std::size_t s) {
  const SeriesDrawing &series = chart.series[s];
  const double base = CrossingValue(*plan.y.axis, plan.y.scale);
  std::vector<Gdiplus::PointF> tops, bases;
  for (std::size_t i = 0; i < series.points.size(); ++i) {
    const double x = PointX(plan, series.points[i].x);
    if (!std::isfinite(x)) continue;
    const auto &span = plan.spans[s][i];
    tops.push_back(At(x, PlotY(plan, span ? span->to : base)));
    bases.insert(bases.begin(), At(x, PlotY(plan, span && span->from != 0 ? span->from : base)));
  }
  if (tops.size() < 2) return;
  tops.insert(tops.end(), bases.begin(), bases.end());
  if (series.fill.visible) {
    const Gdiplus::SolidBrush brush(ToColor(series.fill.color));
    graphics.FillPolygon(&brush, tops.data(), static_cast<INT>(tops.size()));
  }
  if (const auto pen = MakePen(series.line))
    graphics.DrawPolygon(pen.get(), tops.data(), static_cast<INT>(tops.size()));
}

// Each point's top where a line or its markers go; nullopt at a gap.
std::vector<std::optional<Gdiplus::PointF>> LineTops(const Plan &plan, const ChartDrawing &chart,
                                                     std::size_t s) {
  const SeriesDrawing &series = chart.series[s];
  std::vector<std::optional<Gdiplus::PointF>> tops(series.points.size());
  for (std::size_t i = 0; i < series.points.size(); ++i) {
    const auto &span = plan.spans[s][i];
    if (!span || (!Stacked(series) && !series.points[i].y)) continue;
    const double x = PointX(plan, series.points[i].x), y = MapY(plan, span->to);
    if (std::isfinite(x) && std::isfinite(y)) tops[i] = At(x, y);
  }
  return tops;
}

void StrokeRun(Gdiplus::Graphics &graphics, Gdiplus::Pen &pen,
               const std::vector<Gdiplus::PointF> &run, bool smooth) {
  if (run.size() < 2) return;
  if (!smooth || run.size() < 3) {
    graphics.DrawLines(&pen, run.data(), static_cast<INT>(run.size()));
    return;
  }
  std::vector<Point> points;
  for (const Gdiplus::PointF &at : run)
    points.push_back({at.X, at.Y});
  std::vector<Gdiplus::PointF> bezier{run.front()};
  for (const CubicPiece &piece : SmoothPieces(points)) {
    bezier.push_back(At(piece.control1.x, piece.control1.y));
    bezier.push_back(At(piece.control2.x, piece.control2.y));
    bezier.push_back(At(piece.to.x, piece.to.y));
  }
  graphics.DrawBeziers(&pen, bezier.data(), static_cast<INT>(bezier.size()));
}

void DrawLine(Gdiplus::Graphics &graphics, const SeriesDrawing &series,
              const std::vector<std::optional<Gdiplus::PointF>> &tops) {
  const auto pen = MakePen(series.line);
  if (!pen) return;
  pen->SetLineCap(Gdiplus::LineCapRound, Gdiplus::LineCapRound, Gdiplus::DashCapRound);
  std::vector<Gdiplus::PointF> run;
  for (const auto &top : tops) {
    // A blank cell breaks the line, as the spreadsheet programs leave gaps by default.
    if (!top) {
      StrokeRun(graphics, *pen, run, series.smooth);
      run.clear();
      continue;
    }
    run.push_back(*top);
  }
  StrokeRun(graphics, *pen, run, series.smooth);
}

} // namespace

void DrawSeries(Gdiplus::Graphics &graphics, const Plan &plan, const ChartDrawing &chart) {
  const auto [slots, count] = ColumnSlots(chart);
  const Box &plot = plan.plot;
  graphics.SetClip(Gdiplus::RectF(
      static_cast<Gdiplus::REAL>(plot.left - 0.5), static_cast<Gdiplus::REAL>(plot.top - 0.5),
      static_cast<Gdiplus::REAL>(plot.width() + 1), static_cast<Gdiplus::REAL>(plot.height() + 1)));
  for (PlotKind kind : {PlotKind::Area, PlotKind::Column, PlotKind::Line}) {
    for (std::size_t s = 0; s < chart.series.size(); ++s) {
      if (chart.series[s].kind != kind) continue;
      if (kind == PlotKind::Area) DrawArea(graphics, plan, chart, s);
      if (kind == PlotKind::Column) DrawColumns(graphics, plan, chart, s, slots[s], count);
      if (kind == PlotKind::Line) DrawLine(graphics, chart.series[s], LineTops(plan, chart, s));
    }
  }
  graphics.ResetClip();
  // Markers outside the plot area are not drawn, as in the spreadsheet programs.
  for (std::size_t s = 0; s < chart.series.size(); ++s) {
    const SeriesDrawing &series = chart.series[s];
    if (series.kind != PlotKind::Line || series.marker.shape == MarkerShape::None) continue;
    for (const auto &top : LineTops(plan, chart, s))
      if (top && top->X >= plot.left - 0.01 && top->X <= plot.right + 0.01 &&
          top->Y >= plot.top - 0.01 && top->Y <= plot.bottom + 0.01)
        DrawMarker(graphics, series.marker, *top);
  }
}

} // namespace trevallo::render::gdiplus
