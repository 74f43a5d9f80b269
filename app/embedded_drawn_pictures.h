// The pictures of an embedded run's charts on Windows, drawn by the Windows painter (GDI+) from
// the result workbook. They are staged as the others are (chart_outputs.h on Linux,
// application_drawn_outputs.h for Excel): nothing appears until Commit, under the names the Linux
// pictures have (image_file_name.h).
#pragma once

#include <string>
#include <vector>

#include "render_options.h" // and render::StagedFiles, through render/chart_image_writer.h
#include "workbook/result_workbook.h"

namespace trevallo::app {

// Draws every chart sheet of `result` into a PNG of `options.image_size` in
// `options.images_folder` (a full path), each into a temporary file of `staged`; returns the
// warnings for what was not drawn, one per chart that has any (render::NotDrawnWarning). Throws
// render::OutputError naming the file: a folder that cannot be made or written, a name Windows
// refuses, a path too long for a Windows program, a picture GDI+ could not write.
std::vector<std::string> StageEmbeddedPictures(const workbook::ResultWorkbook &result,
                                               const RenderOptions &options,
                                               render::StagedFiles &staged);

} // namespace trevallo::app
