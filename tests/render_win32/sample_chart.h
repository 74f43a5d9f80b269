// The chart both painters draw for their comparison: a time history as the sample template
// makes it (a date axis by half-years, values with two decimals, a Chinese title in 宋体), with a
// gap at a blank reading. Shared by the Windows painter's tests and the program that draws the
// Qt painter's reference picture on Linux. Its texts are set in the one Chinese font both
// machines have under the same name, so that both painters measure the same letters: the plot
// area, which the texts' sizes place, is then the same in both pictures.
#pragma once

#include <cmath>

#include "render/chart_drawing.h"

namespace trevallo::render::sample {

constexpr const char *kFont = "WenQuanYi Micro Hei";
constexpr Rgb kSeriesColor{0xC0, 0x00, 0x00};
constexpr int kWidth = 640, kHeight = 400; // pixels, at 96 dpi
constexpr double kFirstDay = 44927;        // 2023-01-01
constexpr double kLastDay = 45658;         // 2025-01-01

inline ChartDrawing SampleChart() {
  ChartDrawing chart;
  chart.title.text = "扬压力测点 UP-1 时程曲线";
  chart.title.font = FontStyle{kFont, 14, true, false, {0, 0, 0}};
  chart.chart_border = LineStyle{true, {0x80, 0x80, 0x80}, 0.75, Dash::Solid};
  chart.x_axis.kind = AxisKind::Date;
  chart.x_axis.minimum = kFirstDay;
  chart.x_axis.maximum = kLastDay;
  chart.x_axis.major_unit = 6;
  chart.x_axis.major_time_unit = TimeUnit::Months;
  chart.x_axis.base_time_unit = TimeUnit::Days;
  chart.x_axis.number_format = "yyyy-mm";
  chart.y_axis.minimum = 0;
  chart.y_axis.maximum = 10;
  chart.y_axis.major_unit = 2;
  chart.y_axis.number_format = "0.00";
  chart.y_axis.title = TextDrawing{"扬压力（kPa）", FontStyle{kFont, 10, false, false, {0, 0, 0}}};
  chart.y_axis.title_rotated = true;
  chart.y_axis.major_gridlines = LineStyle{true, {0xD9, 0xD9, 0xD9}, 0.75, Dash::Solid};
  for (AxisDrawing *axis : {&chart.x_axis, &chart.y_axis}) {
    axis->tick_font = FontStyle{kFont, 9, false, false, {0, 0, 0}};
    axis->line = LineStyle{true, {0, 0, 0}, 0.75, Dash::Solid};
  }
  SeriesDrawing series;
  series.name = "UP-1";
  series.line = LineStyle{true, kSeriesColor, 1.5, Dash::Solid};
  // A reading every 20 days, a slow wave, one blank in the middle.
  for (int i = 0; kFirstDay + 20.0 * i <= kLastDay; ++i) {
    PlotPoint point{kFirstDay + 20.0 * i, 5 + 3 * std::sin(i / 5.0) + 0.05 * i};
    if (i == 18) point.y.reset();
    series.points.push_back(point);
  }
  chart.series.push_back(series);
  return chart;
}

} // namespace trevallo::render::sample
