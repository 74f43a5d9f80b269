// The axis properties of Excel's object model, set on the chart model with Excel's value
// conversions and refusals.
//
// Excel's model and the file differ in where crossing is stated: Excel's Crosses, CrossesAt and
// AxisBetweenCategories of an axis say where the OTHER axis crosses it, and the chart model, as
// the file, states that on the other axis (the crossing of a category axis is where it crosses
// the value axis, in values). So each property is set with the axis it belongs to and the axis
// crossing it.
#pragma once

#include "engine/spreadsheet_automation.h"
#include "workbook/chart/chart_model.h"
#include "workbook/model/cell_value.h"

namespace trevallo::workbook::axis_properties {

struct AxisTarget {
  XlAxisType type;
  chart::Axis &axis;     // the axis the property belongs to
  chart::Axis *crossing; // the axis that crosses it, or null
};

// Sets one property; a refusal (AutomationError naming "Axis.<property>") leaves the axes as they
// were. Texts are read as typed entries, so dates become serials of `dates`.
void SetAxisProperty(const AxisTarget &target, AxisProperty property, const Value &value,
                     DateSystem dates);

} // namespace trevallo::workbook::axis_properties
