// The pictures and the report of a run's charts drawn by the spreadsheet application itself
// (Excel: Chart.Export, ExportAsFixedFormat), where the program has no painter of its own (the
// Windows build). They are staged as the ones drawn here are (chart_outputs.h): the application
// writes to a temporary name beside the final one, and nothing appears until Commit.
#pragma once

#include <string>

#include "engine/spreadsheet_automation.h"
#include "image_file_name.h"
#include "render_options.h"

namespace trevallo::app {

// Refuses what the application cannot draw as asked: another format than PNG, a picture size or
// resolution of our own (the application draws a chart sheet at its page's size). Throws
// UsageError (command_line.h).
void CheckApplicationDrawnOptions(const RenderOptions &options);

// Has the application draw every chart sheet of `data` (a workbook of the run, its chart sheets
// named) into a PNG named by ImageFileName in `options.images_folder`, and all of them into the
// PDF `options.report`, each into a temporary file of `staged`. Folders and names are full paths.
// Throws render::OutputError naming the file: a folder that cannot be made or written, a name
// Windows refuses (base/file_path.h), a path too long for a Windows program, the application's
// own failure in its words.
void StageApplicationDrawnOutputs(Workbook &data, const RenderOptions &options,
                                  render::StagedFiles &staged);

// Makes the picture folder `folder` (a full path) if it is not there. Throws render::OutputError
// naming it.
void MakeImagesFolder(const std::string &folder);

// Stages `path` (a full path, a file of `kind`: "图片", "报告") in `staged` and returns its
// temporary name, once the final name is one Windows allows and the temporary one is short enough
// for a Windows program. Throws render::OutputError naming the file.
std::string StageWindowsFile(render::StagedFiles &staged, const std::string &path,
                             const std::string &kind);

// The longest full path a Windows program may hand the system, in UTF-16 units (MAX_PATH less
// the terminating zero).
inline constexpr std::size_t kLongestWindowsPath = 259;

std::string ApplicationDrawnUsageText();

} // namespace trevallo::app
