// Writing the chart model into a chart part (c:chartSpace).
//
// The writer changes a part only where the model differs from what the chart reader reads there:
// each element is compared with its reading and rewritten when they differ, in schema order, so
// that what the model does not hold (layouts, effects, data labels, extensions, a theme colour)
// stays as the template had it, verbatim. Reading a part and writing the model back unchanged
// leaves the part as it was.
//
// Chart groups are matched to the part's in order, series to their group's in order, axes by id.
// A series the part does not have is made from `series_template` (a c:ser holding formatting
// children only) when given, else new; a group or axis the part does not have is made new.
#pragma once

#include <string>

#include <pugixml.hpp>

#include "workbook/chart/chart_model.h"
#include "workbook/drawingml/chart_xml.h"

namespace trevallo::workbook::drawingml {

struct ChartWriteContext {
  chart_xml::Prefixes names;      // the part's prefixes of the chart and the drawing namespace
  pugi::xml_node series_template; // may be null
};

void WriteChart(const chart::ChartModel &model, pugi::xml_node chart_space,
                const ChartWriteContext &context);

// A whole chart part of the model, for a chart without a template part (read from a legacy file).
std::string WriteChartPart(const chart::ChartModel &model);

} // namespace trevallo::workbook::drawingml
