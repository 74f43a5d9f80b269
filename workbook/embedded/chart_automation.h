// The chart operations of Excel's object model, done on a chart part's model: Excel's value
// conversions, its refusals and its enumerations. Failures throw trevallo::AutomationError
// naming the operation as the interface names it ("Series.XValues", "Axis.MinimumScale"); a
// refused operation leaves the chart as it was.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/spreadsheet_automation.h"
#include "workbook/chart/chart_source.h"
#include "workbook/drawingml/chart_part.h"
#include "workbook/model/cell_value.h"

namespace trevallo::workbook::chart_automation {

// Binds the chart's series to the source's (chart::BindSeries); an empty source leaves none.
void SetSourceData(ChartPart &part, const chart::SourceColumns &source);
// A series without data at the end of the first chart group, formatted like the template's
// first series.
void NewSeries(ChartPart &part);
std::size_t SeriesCount(const ChartPart &part);
void SetSeriesXValues(ChartPart &part, std::size_t index, const std::string &reference); // from 1
void SetSeriesValues(ChartPart &part, std::size_t index, const std::string &reference);
void SetSeriesName(ChartPart &part, std::size_t index, const Value &name);
void ChartWizard(ChartPart &part, ChartWizardArgument argument, const Value &value);
// The axis exists and is not deleted. Group 1 is the axis pair of the first chart group, group 2
// the first pair that differs from it.
bool HasAxis(const ChartPart &part, XlAxisType type, XlAxisGroup group);
// Texts are read as typed entries, so dates become serials of `dates` (and the chart takes the
// 1904 date system when `dates` is); setting a date property on a category axis makes it a date
// axis.
void SetAxisProperty(ChartPart &part, XlAxisType type, XlAxisGroup group, AxisProperty property,
                     const Value &value, DateSystem dates);
// The base of a logarithmic axis, nullopt for a linear one (Axis.ScaleType, Axis.LogBase).
std::optional<double> AxisLogBase(const ChartPart &part, XlAxisType type, XlAxisGroup group);

} // namespace trevallo::workbook::chart_automation
