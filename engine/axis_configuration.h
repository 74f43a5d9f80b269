// The two axes of the active chart: a date category axis from the window's settings and a value
// axis whose scale comes from the chart's own data.
#pragma once

#include <string>

#include "spreadsheet_automation.h"

namespace trevallo {

struct DateAxisSettings {
  std::string start_date; // as typed; the application reads it as a date
  std::string end_date;
  std::string interval;
  Value unit_code; // UnitCode() of the interval unit: xlYears/xlMonths/xlDays or empty
};

void ConfigureCategoryAxis(ApplicationContext &context, const DateAxisSettings &settings);

// Asks the application for the largest and smallest Y value, computes the scale and sets it. A
// scale the application could not hold (a major unit of 0, or a maximum below the data's) is left
// to the application instead. The axis keeps the template's direction, scale type and display
// units; a logarithmic axis gets the powers of its base around the data (log_axis_scale.h), or
// the application's scale when the data hold a value of 0 or below.
void ConfigureValueAxis(ApplicationContext &context, Range &y_range);

} // namespace trevallo
