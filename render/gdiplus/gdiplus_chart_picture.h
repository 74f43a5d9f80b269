// Draws a chart description with GDI+, which every Windows has, into a PNG: the Windows
// painter. Scales, ticks, number formats, wrapping and the plot's geometry come from the
// toolkit-free layout (render/axis_ticks.h, chart_geometry.h, text_wrap.h,
// number_format_text.h), so its pictures agree with the Qt painter's; the boxes around the
// plot are placed as the Qt painter places them, with GDI+'s own text measurement.
//
// Texts are set in the chart's font when Windows has it, else in the Chinese system fonts a
// Windows user has (宋体 for a serif, 微软雅黑 or 黑体 for a sans); what was put in a named font's
// place is told, with everything else the painter leaves out, in the returned list, one text per
// thing, for the caller's one warning per chart (NotDrawnWarning).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "render/chart_drawing.h"

namespace trevallo::render::gdiplus {

struct PictureSize {
  int width = 640; // pixels
  int height = 400;
  double dpi = 96; // a point is dpi / 72 pixels
};

// Writes `chart` as a PNG of `size` to `file` (written whole or not at all); returns what was not
// drawn. Throws FileError naming the file when it cannot be written, Error when GDI+ fails.
std::vector<std::string> WriteChartPng(const ChartDrawing &chart, const PictureSize &size,
                                       const std::filesystem::path &file);

// Where the painter puts the chart's parts in a picture of `size`, in pixels (for tests and
// comparisons).
struct PixelBox {
  double left = 0, top = 0, right = 0, bottom = 0;
};
struct PlacedLabelBox {
  std::string text;
  PixelBox box; // the label's own extent, as drawn
};
struct PictureLayout {
  PixelBox plot; // the plot area's inner rectangle: where the axes' minimum and maximum lie
  PixelBox title;
  PixelBox y_title; // the value axis' title beside the plot
  std::vector<PlacedLabelBox> x_labels, y_labels;
};
PictureLayout LayoutOfPicture(const ChartDrawing &chart, const PictureSize &size);

// The family a text the chart sets in `family` is drawn in on Windows: `family` when `installed`
// says Windows has it, else the first installed of the system fonts of its kind; empty when
// none is.
std::wstring WindowsFamily(const std::string &family,
                           const std::function<bool(const std::wstring &)> &installed);

} // namespace trevallo::render::gdiplus
