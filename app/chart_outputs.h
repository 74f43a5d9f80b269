// The pictures and the report of a result workbook's charts, staged beside their final names:
// nothing appears until Commit, so a failure leaves earlier files of those names as they were.
#pragma once

#include <string>
#include <vector>

#include "image_file_name.h" // the pictures' names
#include "render/chart_image_writer.h"
#include "render_options.h"
#include "workbook/result_workbook.h"

namespace trevallo::app {

// Draws every chart sheet of `result` as `options` asks, on all cores, into temporary files of
// `staged` (staged in the sheets' order). Returns the warnings: one line per chart with something
// not drawn. Throws render::OutputError when a file cannot be written: the error a loop over the
// sheets, one after another, would have met first.
std::vector<std::string> StageChartOutputs(const workbook::ResultWorkbook &result,
                                           const RenderOptions &options,
                                           render::StagedFiles &staged);

} // namespace trevallo::app
