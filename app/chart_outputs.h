// The pictures and the report of a result workbook's charts, staged beside their final names:
// nothing appears until Commit, so a failure leaves earlier files of those names as they were.
#pragma once

#include <string>
#include <vector>

#include "engine/characteristic_values.h"
#include "image_file_name.h" // the pictures' names
#include "render/chart_image_writer.h"
#include "render_options.h"
#include "workbook/result_workbook.h"

namespace trevallo::app {

struct StagedOutputs {
  std::vector<std::string> warnings; // one line per chart with something not drawn
  // Why the report could not be written (it is not staged then): the pictures and the result
  // workbook are still worth keeping. Empty when it was, or when none was asked for.
  std::string report_failure;
};

// Draws every chart sheet of `result` as `options` asks, on all cores, into temporary files of
// `staged` (staged in the sheets' order): pictures, then the report (PDF or Word), whose tables
// are the `characteristics` of the worksheets the charts show (ReadCharacteristics). Throws
// render::OutputError when a picture cannot be written: the error a loop over the sheets, one
// after another, would have met first.
StagedOutputs StageChartOutputs(const workbook::ResultWorkbook &result,
                                const std::vector<PointCharacteristics> &characteristics,
                                const RenderOptions &options, render::StagedFiles &staged);

} // namespace trevallo::app
