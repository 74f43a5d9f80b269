// One chart as a picture file: PNG (at a size in pixels and a resolution), SVG or a one-page PDF
// of the same size; or many charts at once, on all cores. Needs a QGuiApplication (the offscreen
// platform does).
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
  // zlib's level for PNG, 0–9, chosen with the render benchmark (its table of levels): 3 writes
  // the benchmark's pictures in a fifth of the time of libpng's defaults, and a third smaller.
  int png_level = 3;
};

// Writes the chart to `path` (which must be a new or temporary file the caller owns) and returns
// what was not drawn (see PaintChart). Throws OutputError when the file cannot be written.
std::vector<std::string> WriteChartImage(const ChartDrawing &chart, const std::string &path,
                                         ImageFormat format, const ImageSize &size);

struct ImageJob {
  const ChartDrawing *chart;
  std::string path; // as for WriteChartImage
};

// WriteChartImage for every job, several at a time on all cores; what was not drawn of each, in
// the jobs' order. When some cannot be written the others are still written, and the OutputError
// of the first of them in the jobs' order is thrown, as a loop over the jobs would have thrown it.
std::vector<std::vector<std::string>> WriteChartImages(const std::vector<ImageJob> &jobs,
                                                       ImageFormat format, const ImageSize &size);

} // namespace trevallo::render
