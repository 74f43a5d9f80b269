// Whether a workbook can serve as the chart template of a run, told before any data is read: the
// run copies its first chart sheet (or, without one, the first chart embedded in a worksheet) and
// gives that chart a date axis, so the chart must be one with a category (X) axis that can take a
// time scale.
#pragma once

#include <optional>
#include <string>

#include "workbook/document/document.h"

namespace trevallo::workbook {

// What the template lacks and what a template needs, naming its file; nullopt when it will do.
std::optional<std::string> ChartTemplateProblem(const Document &template_workbook);

} // namespace trevallo::workbook
