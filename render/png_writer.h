// A drawn picture as a PNG file, written through libpng: 8-bit RGB (the pictures are opaque), the
// picture's resolution as its pHYs chunk, rows unfiltered. Charts are flat colours with thin
// lines: unfiltered rows compress better than libpng's adaptive filters and take a third of the
// time (the render benchmark prints the levels side by side).
#pragma once

#include <string>

class QImage;

namespace trevallo::render {

// Writes `image` (opaque; best as QImage::Format_RGB32) to `path` at zlib level `level` (0–9).
// Throws OutputError (staged_files.h) when the file cannot be opened or written.
void WritePng(const QImage &image, const std::string &path, int level);

} // namespace trevallo::render
