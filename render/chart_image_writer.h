// One chart as a picture file: PNG (at a size in pixels and a resolution), SVG or a one-page PDF
// of the same size. Needs a QGuiApplication (the offscreen platform does).
#pragma once

#include <string>
#include <vector>

#include "chart_drawing.h"
#include "staged_files.h" // OutputError, and the temporary files the pictures are written to

namespace trevallo::render {

enum class ImageFormat { Png, Svg, Pdf };

struct ImageSize {
  int width = 1200; // pixels
  int height = 800;
  int dpi = 96; // pixels per inch: with the size, how large the chart's points come out
};

// Writes the chart to `path` (which must be a new or temporary file the caller owns) and returns
// what was not drawn (see PaintChart). Throws OutputError when the file cannot be written.
std::vector<std::string> WriteChartImage(const ChartDrawing &chart, const std::string &path,
                                         ImageFormat format, const ImageSize &size);

} // namespace trevallo::render
