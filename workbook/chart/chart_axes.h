// The axes of a chart part: finding an axis group's category and value axis, setting the axis
// properties of Excel's object model on them, and reading them back.
//
// Excel's model and the file differ in where crossing is stated: Excel's Crosses, CrossesAt and
// AxisBetweenCategories of an axis say where the OTHER axis crosses it, and the file states that
// on the other axis' element (c:crosses of a c:catAx is where the category axis crosses the value
// axis, in values). So each property is set with the axis it belongs to and the axis crossing it.
#pragma once

#include "workbook/chart/chart_part.h"
#include "workbook/chart/chart_xml.h"

namespace trevallo::workbook::chart_axes {

// The category and value axis of one axis group; null where the chart has none.
struct AxisPair {
  pugi::xml_node category;
  pugi::xml_node value;
};

// Group 1 is the axis pair of the first chart group, group 2 the first pair that differs from it.
AxisPair FindAxes(const pugi::xml_node &plot_area, XlAxisGroup group);

// The axis element that `axis` names in its c:crossAx, or null.
pugi::xml_node CrossingAxis(const pugi::xml_node &plot_area, const pugi::xml_node &axis);

// Excel's HasAxis: the axis exists and is not deleted (c:delete).
bool IsShown(const pugi::xml_node &axis);

struct AxisTarget {
  XlAxisType type;
  pugi::xml_node axis;     // the axis the property belongs to
  pugi::xml_node crossing; // the axis that crosses it
};

// Sets one property with Excel's value conversion and refusals (AutomationError naming
// "Axis.<property>").
void SetAxisProperty(const AxisTarget &target, AxisProperty property, const Value &value,
                     DateSystem dates, const chart_xml::Prefixes &names);

AxisState ReadAxisState(const AxisTarget &target);

} // namespace trevallo::workbook::chart_axes
