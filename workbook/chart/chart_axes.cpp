#include "workbook/chart/chart_axes.h"

#include <cmath>
#include <limits>
#include <vector>

#include "workbook/chart/chart_text.h"
#include "workbook/chart/value_conversion.h"
#include "workbook/model/typed_entry.h"

namespace trevallo::workbook::chart_axes {

using chart_xml::Child;
using chart_xml::ChildOrder;
using chart_xml::kAxisOrder;
using chart_xml::kScalingOrder;
using chart_xml::LocalName;
using chart_xml::Prefixes;

namespace {

bool IsAxisElement(const pugi::xml_node &node) {
  const auto local = LocalName(node);
  return local == "catAx" || local == "dateAx" || local == "valAx" || local == "serAx";
}

bool IsCategoryElement(const pugi::xml_node &node) {
  const auto local = LocalName(node);
  return local == "catAx" || local == "dateAx";
}

std::string AxisId(const pugi::xml_node &axis) {
  return Child(axis, "axId").attribute("val").value();
}

pugi::xml_node AxisById(const pugi::xml_node &plot_area, const std::string &id) {
  if (id.empty()) return {};
  for (pugi::xml_node child = plot_area.first_child(); child; child = child.next_sibling()) {
    if (IsAxisElement(child) && AxisId(child) == id) return child;
  }
  return {};
}

std::vector<std::string> GroupAxisIds(const pugi::xml_node &group) {
  std::vector<std::string> ids;
  for (pugi::xml_node child = group.first_child(); child; child = child.next_sibling()) {
    if (LocalName(child) == "axId") ids.emplace_back(child.attribute("val").value());
  }
  return ids;
}

// --- Values as OLE Automation and Excel read them -------------------------------------------

std::string Quoted(const std::string &text) { return "“" + text + "”"; }

[[noreturn]] void Refuse(AxisProperty property, const std::string &why) {
  const std::string name = AxisPropertyName(property);
  throw AutomationError("Axis." + name, "不能设置类 Axis 的 " + name + " 属性：" + why);
}

double NumberOf(const Value &value, AxisProperty property, DateSystem dates) {
  const auto number = NumberFromValue(value, dates);
  if (number) return *number;
  if (value.IsText()) Refuse(property, "文本" + Quoted(value.AsText()) + "既不是数字也不是日期");
  Refuse(property, "数值无效");
}

bool FlagOf(const Value &value, AxisProperty property) {
  const auto flag = FlagFromValue(value);
  if (flag) return *flag;
  if (value.IsText()) Refuse(property, "文本" + Quoted(value.AsText()) + "不是逻辑值");
  Refuse(property, "数值无效");
}

// An enumerated value: a number taken to the nearest integer, a half to the even one.
std::int32_t CodeOf(const Value &value, AxisProperty property, DateSystem dates) {
  const double number = std::nearbyint(NumberOf(value, property, dates));
  if (number < std::numeric_limits<std::int32_t>::min() ||
      number > std::numeric_limits<std::int32_t>::max()) {
    Refuse(property, "数值 " + chart_xml::XmlNumber(number) + " 超出范围");
  }
  return static_cast<std::int32_t>(number);
}

[[noreturn]] void RefuseCode(AxisProperty property, std::int32_t code) {
  Refuse(property, "无效的取值 " + std::to_string(code));
}

// --- Elements of an axis --------------------------------------------------------------------

pugi::xml_node Scaling(pugi::xml_node axis, const Prefixes &names) {
  return chart_xml::EnsureChild(axis, names, "scaling", kAxisOrder);
}

// Excel makes a time-scale axis for date categories: c:catAx becomes c:dateAx with the same id,
// losing the children that only a text axis has.
void MakeDateAxis(pugi::xml_node axis, const Prefixes &names) {
  if (LocalName(axis) == "catAx") {
    axis.set_name(names.Chart("dateAx").c_str());
    for (const std::string_view text_only :
         {"lblAlgn", "tickLblSkip", "tickMarkSkip", "noMultiLvlLbl"}) {
      chart_xml::RemoveChildren(axis, text_only);
    }
  }
  if (LocalName(axis) == "dateAx") chart_xml::SetVal(axis, names, "auto", kAxisOrder, "0");
}

// The time-unit properties exist only on a category axis; a value X axis (scatter) has none.
void RequireTimeScale(const AxisTarget &target, AxisProperty property, const Prefixes &names) {
  if (target.type != xlCategory || !IsCategoryElement(target.axis)) {
    Refuse(property, "该属性只适用于时间刻度的分类轴");
  }
  MakeDateAxis(target.axis, names);
}

void RequireValueAxis(const AxisTarget &target, AxisProperty property) {
  if (target.type != xlValue) Refuse(property, "该属性只适用于数值轴");
}

pugi::xml_node RequireCrossing(const AxisTarget &target, AxisProperty property) {
  if (!target.crossing) Refuse(property, "没有与该坐标轴相交的坐标轴");
  return target.crossing;
}

// A point of a date axis must be one of Excel's dates, 1900-01-01 to 9999-12-31: a serial beyond
// them (a date typed as 20000101) is no date, and an axis of millions of days is one that other
// programs fail to draw.
void RequireDate(AxisProperty property, const Value &given, double serial, DateSystem dates) {
  const double first = dates == DateSystem::Date1904 ? 0 : 1;
  const double last = DateSerial(9999, 12, 31, dates).value_or(0);
  if (serial >= first && serial < last + 1) return;
  const std::string shown = given.IsText() ? Quoted(given.AsText()) : chart_xml::XmlNumber(serial);
  Refuse(property, "日期轴上的日期须在 1900-1-1 至 9999-12-31 之间，" + shown + "（日期序号 " +
                       chart_xml::XmlNumber(serial) + "）超出了这个范围");
}

// c:scaling/c:min or c:max. A category axis given a bound becomes a date axis.
void WriteScaleBound(const AxisTarget &target, std::string_view bound, double value,
                     const Prefixes &names) {
  if (target.type == xlCategory) MakeDateAxis(target.axis, names);
  chart_xml::SetVal(Scaling(target.axis, names), names, bound, kScalingOrder,
                    chart_xml::XmlNumber(value));
}

void RemoveScaleBound(const AxisTarget &target, std::string_view bound) {
  chart_xml::RemoveChildren(Child(target.axis, "scaling"), bound);
}

// c:majorUnit / c:minorUnit: Excel takes only a positive unit.
void WriteUnit(const AxisTarget &target, AxisProperty property, std::string_view unit, double value,
               const Prefixes &names) {
  if (!(value > 0)) Refuse(property, "刻度单位必须大于 0，不能是 " + chart_xml::XmlNumber(value));
  if (target.type == xlCategory) MakeDateAxis(target.axis, names);
  chart_xml::SetVal(target.axis, names, unit, kAxisOrder, chart_xml::XmlNumber(value));
}

const char *TimeUnitName(std::int32_t code) {
  switch (code) {
  case xlDays: return "days";
  case xlMonths: return "months";
  case xlYears: return "years";
  default: return nullptr;
  }
}

std::optional<int> TimeUnitCode(const std::optional<std::string> &name) {
  if (!name) return std::nullopt;
  if (*name == "days") return xlDays;
  if (*name == "months") return xlMonths;
  if (*name == "years") return xlYears;
  return std::nullopt;
}

// c:majorTimeUnit / c:minorTimeUnit / c:baseTimeUnit.
void WriteTimeUnit(const AxisTarget &target, AxisProperty property, std::string_view element,
                   std::int32_t code, const Prefixes &names) {
  const char *name = TimeUnitName(code);
  if (!name) RefuseCode(property, code);
  RequireTimeScale(target, property, names);
  chart_xml::SetVal(target.axis, names, element, kAxisOrder, name);
}

// c:crosses or c:crossesAt of the crossing axis: the two are a choice, one replaces the other.
void WriteCrossing(pugi::xml_node crossing, std::string_view element, const std::string &value,
                   const Prefixes &names) {
  chart_xml::RemoveChildren(crossing, element == "crosses" ? "crossesAt" : "crosses");
  chart_xml::SetVal(crossing, names, element, kAxisOrder, value);
}

void WriteCrosses(const AxisTarget &target, std::int32_t code, const Prefixes &names) {
  const pugi::xml_node crossing = RequireCrossing(target, AxisProperty::Crosses);
  switch (code) {
  case -4105:
    WriteCrossing(crossing, "crosses", "autoZero", names);
    return; // xlAxisCrossesAutomatic
  case xlAxisCrossesMinimum: WriteCrossing(crossing, "crosses", "min", names); return;
  case 2: WriteCrossing(crossing, "crosses", "max", names); return; // xlAxisCrossesMaximum
  case xlAxisCrossesCustom: {
    // The crossing point is CrossesAt's; until it is set, the axis' own minimum, else Excel's
    // default point (0 on a value axis, the first category).
    if (Child(crossing, "crossesAt")) return;
    const auto minimum = chart_xml::ChildNumber(Child(target.axis, "scaling"), "min");
    const double point = minimum ? *minimum : (target.type == xlValue ? 0 : 1);
    WriteCrossing(crossing, "crossesAt", chart_xml::XmlNumber(point), names);
    return;
  }
  default: RefuseCode(AxisProperty::Crosses, code);
  }
}

// c:crossBetween of the value axis that crosses the category axis.
void WriteCrossBetween(const AxisTarget &target, bool between, const Prefixes &names) {
  if (target.type != xlCategory) {
    Refuse(AxisProperty::AxisBetweenCategories, "该属性只适用于分类轴");
  }
  const pugi::xml_node crossing = RequireCrossing(target, AxisProperty::AxisBetweenCategories);
  if (LocalName(crossing) != "valAx") {
    Refuse(AxisProperty::AxisBetweenCategories, "与该分类轴相交的不是数值轴");
  }
  chart_xml::SetVal(crossing, names, "crossBetween", kAxisOrder, between ? "between" : "midCat");
}

void WriteOrientation(const AxisTarget &target, bool reversed, const Prefixes &names) {
  chart_xml::SetVal(Scaling(target.axis, names), names, "orientation", kScalingOrder,
                    reversed ? "maxMin" : "minMax");
}

void WriteScaleType(const AxisTarget &target, std::int32_t code, const Prefixes &names) {
  RequireValueAxis(target, AxisProperty::ScaleType);
  if (code == xlScaleLinear) {
    chart_xml::RemoveChildren(Child(target.axis, "scaling"), "logBase");
  } else if (code == -4133) { // xlScaleLogarithmic
    pugi::xml_node scaling = Scaling(target.axis, names);
    if (!Child(scaling, "logBase"))
      chart_xml::SetVal(scaling, names, "logBase", kScalingOrder, "10");
  } else {
    RefuseCode(AxisProperty::ScaleType, code);
  }
}

const char *BuiltInUnitName(std::int32_t code) {
  switch (code) {
  case -2: return "hundreds";
  case -3: return "thousands";
  case -4: return "tenThousands";
  case -5: return "hundredThousands";
  case -6: return "millions";
  case -7: return "tenMillions";
  case -8: return "hundredMillions";
  case -9: return "billions";
  case -10: return "trillions";
  default: return nullptr;
  }
}

// c:dispUnits with a built-in unit and, as Excel shows it, its label.
void WriteDisplayUnits(const AxisTarget &target, std::int32_t code, const Prefixes &names) {
  RequireValueAxis(target, AxisProperty::DisplayUnit);
  if (code == xlNone) {
    chart_xml::RemoveChildren(target.axis, "dispUnits");
    return;
  }
  const char *unit = BuiltInUnitName(code);
  if (!unit) RefuseCode(AxisProperty::DisplayUnit, code);
  const bool made = !Child(target.axis, "dispUnits");
  pugi::xml_node units = chart_xml::EnsureChild(target.axis, names, "dispUnits", kAxisOrder);
  chart_xml::RemoveChildren(units, "custUnit");
  chart_xml::SetVal(units, names, "builtInUnit", chart_xml::kDisplayUnitsOrder, unit);
  if (made) chart_xml::EnsureChild(units, names, "dispUnitsLbl", chart_xml::kDisplayUnitsOrder);
}

} // namespace

AxisPair FindAxes(const pugi::xml_node &plot_area, XlAxisGroup group) {
  std::vector<std::string> primary, chosen;
  for (const pugi::xml_node &chart_group : chart_xml::ChartGroups(plot_area)) {
    const auto ids = GroupAxisIds(chart_group);
    if (ids.empty()) continue;
    if (primary.empty()) primary = ids;
    if ((group == xlPrimary && ids == primary) || (group == 2 && ids != primary)) {
      chosen = ids;
      break;
    }
  }
  AxisPair pair;
  for (const std::string &id : chosen) {
    const pugi::xml_node axis = AxisById(plot_area, id);
    if (!pair.category && IsCategoryElement(axis)) pair.category = axis;
  }
  // A scatter or bubble chart has two value axes: its first is the X (category) axis.
  if (!pair.category && !chosen.empty()) {
    const pugi::xml_node first = AxisById(plot_area, chosen.front());
    if (LocalName(first) == "valAx") pair.category = first;
  }
  for (const std::string &id : chosen) {
    const pugi::xml_node axis = AxisById(plot_area, id);
    if (!pair.value && LocalName(axis) == "valAx" && axis != pair.category) pair.value = axis;
  }
  return pair;
}

pugi::xml_node CrossingAxis(const pugi::xml_node &plot_area, const pugi::xml_node &axis) {
  if (!axis) return {};
  return AxisById(plot_area, Child(axis, "crossAx").attribute("val").value());
}

bool IsShown(const pugi::xml_node &axis) {
  return axis && !chart_xml::ChildFlag(axis, "delete", false);
}

void SetAxisProperty(const AxisTarget &target, AxisProperty property, const Value &value,
                     DateSystem dates, const Prefixes &names) {
  switch (property) {
  case AxisProperty::MinimumScale:
  case AxisProperty::MaximumScale: {
    const double bound = NumberOf(value, property, dates);
    if (target.type == xlCategory) RequireDate(property, value, bound, dates);
    WriteScaleBound(target, property == AxisProperty::MinimumScale ? "min" : "max", bound, names);
    return;
  }
  case AxisProperty::MinimumScaleIsAuto:
    // False keeps the bound Excel shows; a file holds no computed bound to fix, so nothing to do.
    if (FlagOf(value, property)) RemoveScaleBound(target, "min");
    return;
  case AxisProperty::MaximumScaleIsAuto:
    if (FlagOf(value, property)) RemoveScaleBound(target, "max");
    return;
  case AxisProperty::BaseUnitIsAuto: {
    const bool automatic = FlagOf(value, property);
    RequireTimeScale(target, property, names);
    if (automatic) {
      chart_xml::RemoveChildren(target.axis, "baseTimeUnit");
    } else if (!Child(target.axis, "baseTimeUnit")) {
      chart_xml::SetVal(target.axis, names, "baseTimeUnit", kAxisOrder, "days");
    }
    return;
  }
  case AxisProperty::MajorUnit:
    WriteUnit(target, property, "majorUnit", NumberOf(value, property, dates), names);
    return;
  case AxisProperty::MinorUnit:
    WriteUnit(target, property, "minorUnit", NumberOf(value, property, dates), names);
    return;
  case AxisProperty::MajorUnitIsAuto:
    if (FlagOf(value, property)) {
      chart_xml::RemoveChildren(target.axis, "majorUnit");
      chart_xml::RemoveChildren(target.axis, "majorTimeUnit");
    }
    return;
  case AxisProperty::MinorUnitIsAuto:
    if (FlagOf(value, property)) {
      chart_xml::RemoveChildren(target.axis, "minorUnit");
      chart_xml::RemoveChildren(target.axis, "minorTimeUnit");
    }
    return;
  case AxisProperty::MajorUnitScale:
    WriteTimeUnit(target, property, "majorTimeUnit", CodeOf(value, property, dates), names);
    return;
  case AxisProperty::MinorUnitScale:
    WriteTimeUnit(target, property, "minorTimeUnit", CodeOf(value, property, dates), names);
    return;
  case AxisProperty::Crosses: WriteCrosses(target, CodeOf(value, property, dates), names); return;
  case AxisProperty::CrossesAt: {
    const double point = NumberOf(value, property, dates);
    if (target.type == xlCategory && LocalName(target.axis) == "dateAx") {
      RequireDate(property, value, point, dates);
    }
    WriteCrossing(RequireCrossing(target, property), "crossesAt", chart_xml::XmlNumber(point),
                  names);
    return;
  }
  case AxisProperty::AxisBetweenCategories:
    WriteCrossBetween(target, FlagOf(value, property), names);
    return;
  case AxisProperty::ReversePlotOrder:
    WriteOrientation(target, FlagOf(value, property), names);
    return;
  case AxisProperty::ScaleType:
    WriteScaleType(target, CodeOf(value, property, dates), names);
    return;
  case AxisProperty::DisplayUnit:
    WriteDisplayUnits(target, CodeOf(value, property, dates), names);
    return;
  }
  Refuse(property, "未知的属性");
}

AxisState ReadAxisState(const AxisTarget &target) {
  AxisState state;
  const pugi::xml_node &axis = target.axis;
  if (!axis) return state;
  state.present = IsShown(axis);
  state.date_axis = LocalName(axis) == "dateAx";
  const pugi::xml_node scaling = Child(axis, "scaling");
  state.minimum = chart_xml::ChildNumber(scaling, "min");
  state.maximum = chart_xml::ChildNumber(scaling, "max");
  state.reverse_order = chart_xml::ChildVal(scaling, "orientation") == "maxMin";
  state.log_scale = static_cast<bool>(Child(scaling, "logBase"));
  state.major_unit = chart_xml::ChildNumber(axis, "majorUnit");
  state.minor_unit = chart_xml::ChildNumber(axis, "minorUnit");
  state.major_time_unit = TimeUnitCode(chart_xml::ChildVal(axis, "majorTimeUnit"));
  state.minor_time_unit = TimeUnitCode(chart_xml::ChildVal(axis, "minorTimeUnit"));
  state.base_time_unit = TimeUnitCode(chart_xml::ChildVal(axis, "baseTimeUnit"));
  if (target.crossing) {
    state.crosses = chart_xml::ChildVal(target.crossing, "crosses").value_or("");
    state.crosses_at = chart_xml::ChildNumber(target.crossing, "crossesAt");
    if (target.type == xlCategory) {
      state.between_categories =
          chart_xml::ChildVal(target.crossing, "crossBetween").value_or("") == "between";
    }
  }
  if (const pugi::xml_node units = Child(axis, "dispUnits")) {
    if (Child(units, "custUnit")) {
      state.display_unit = "custom";
    } else {
      state.display_unit = chart_xml::ChildVal(units, "builtInUnit").value_or("");
    }
  }
  state.title = chart_text::TitleText(Child(axis, "title"));
  return state;
}

} // namespace trevallo::workbook::chart_axes
