// The file name of a chart sheet's picture, the same on every platform and for every painter, so
// that a folder of pictures holds the same names whoever drew them.
#pragma once

#include <string>

#include "render/chart_image_writer.h"

namespace trevallo::app {

// The sheet's name, with characters no file name may hold replaced by "_", and the format's
// extension.
std::string ImageFileName(const std::string &sheet_name, render::ImageFormat format);

} // namespace trevallo::app
