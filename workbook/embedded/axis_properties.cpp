#include "workbook/embedded/axis_properties.h"

#include <cmath>
#include <limits>

#include "workbook/drawingml/chart_xml.h"
#include "workbook/embedded/value_conversion.h"
#include "workbook/model/typed_entry.h"

namespace trevallo::workbook::axis_properties {

using chart::AxisKind;
using chart::CrossingKind;

namespace {

// Excel's enumerations that have no name in the automation interface's header.
constexpr std::int32_t kAxisCrossesAutomatic = -4105; // xlAxisCrossesAutomatic
constexpr std::int32_t kAxisCrossesMaximum = 2;       // xlAxisCrossesMaximum
constexpr std::int32_t kScaleLogarithmic = -4133;     // xlScaleLogarithmic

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

std::optional<chart::TimeUnit> TimeUnitOf(std::int32_t code) {
  switch (code) {
  case xlDays: return chart::TimeUnit::Days;
  case xlMonths: return chart::TimeUnit::Months;
  case xlYears: return chart::TimeUnit::Years;
  default: return std::nullopt;
  }
}

std::optional<chart::DisplayUnit> DisplayUnitOf(std::int32_t code) {
  switch (code) {
  case -2: return chart::DisplayUnit::Hundreds;         // xlHundreds
  case -3: return chart::DisplayUnit::Thousands;        // xlThousands
  case -4: return chart::DisplayUnit::TenThousands;     // xlTenThousands
  case -5: return chart::DisplayUnit::HundredThousands; // xlHundredThousands
  case -6: return chart::DisplayUnit::Millions;         // xlMillions
  case -7: return chart::DisplayUnit::TenMillions;      // xlTenMillions
  case -8: return chart::DisplayUnit::HundredMillions;  // xlHundredMillions
  case -9: return chart::DisplayUnit::Billions;         // xlThousandMillions
  case -10: return chart::DisplayUnit::Trillions;       // xlMillionMillions
  default: return std::nullopt;
  }
}

// --- The axis ---------------------------------------------------------------------------------

// Excel makes a time-scale axis for date categories: a text category axis becomes a date axis
// (with the same id), which the application may not turn back by itself.
void MakeDateAxis(chart::Axis &axis) {
  if (axis.kind == AxisKind::Category) axis.kind = AxisKind::Date;
  if (axis.kind == AxisKind::Date) axis.automatic_kind = false;
}

bool IsCategoryKind(const chart::Axis &axis) {
  return axis.kind == AxisKind::Category || axis.kind == AxisKind::Date;
}

// The time-unit properties exist only on a category axis; a value X axis (scatter) has none.
void RequireTimeScale(const AxisTarget &target, AxisProperty property) {
  if (target.type != xlCategory || !IsCategoryKind(target.axis)) {
    Refuse(property, "该属性只适用于时间刻度的分类轴");
  }
  MakeDateAxis(target.axis);
}

void RequireValueAxis(const AxisTarget &target, AxisProperty property) {
  if (target.type != xlValue) Refuse(property, "该属性只适用于数值轴");
}

chart::Axis &RequireCrossing(const AxisTarget &target, AxisProperty property) {
  if (!target.crossing) Refuse(property, "没有与该坐标轴相交的坐标轴");
  return *target.crossing;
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

// A category axis given a bound becomes a date axis.
void SetScaleBound(const AxisTarget &target, std::optional<double> chart::Axis::*bound,
                   double value) {
  if (target.type == xlCategory) MakeDateAxis(target.axis);
  target.axis.*bound = value;
}

// Excel takes only a positive unit.
void SetUnit(const AxisTarget &target, AxisProperty property,
             std::optional<double> chart::Axis::*unit, double value) {
  if (!(value > 0)) Refuse(property, "刻度单位必须大于 0，不能是 " + chart_xml::XmlNumber(value));
  if (target.type == xlCategory) MakeDateAxis(target.axis);
  target.axis.*unit = value;
}

void SetTimeUnit(const AxisTarget &target, AxisProperty property,
                 std::optional<chart::TimeUnit> chart::Axis::*unit, std::int32_t code) {
  const auto time_unit = TimeUnitOf(code);
  if (!time_unit) RefuseCode(property, code);
  RequireTimeScale(target, property);
  target.axis.*unit = time_unit;
}

void SetCrosses(const AxisTarget &target, std::int32_t code) {
  chart::Axis &crossing = RequireCrossing(target, AxisProperty::Crosses);
  switch (code) {
  case kAxisCrossesAutomatic:
    crossing.crossing = chart::AxisCrossing{CrossingKind::AutoZero, 0};
    return;
  case xlAxisCrossesMinimum:
    crossing.crossing = chart::AxisCrossing{CrossingKind::Minimum, 0};
    return;
  case kAxisCrossesMaximum:
    crossing.crossing = chart::AxisCrossing{CrossingKind::Maximum, 0};
    return;
  case xlAxisCrossesCustom: {
    // The crossing point is CrossesAt's; until it is set, the axis' own minimum, else Excel's
    // default point (0 on a value axis, the first category).
    if (crossing.crossing && crossing.crossing->kind == CrossingKind::At) return;
    const double point =
        target.axis.minimum ? *target.axis.minimum : (target.type == xlValue ? 0 : 1);
    crossing.crossing = chart::AxisCrossing{CrossingKind::At, point};
    return;
  }
  default: RefuseCode(AxisProperty::Crosses, code);
  }
}

// The crossing value axis says whether it crosses between categories.
void SetCrossBetween(const AxisTarget &target, bool between) {
  if (target.type != xlCategory) {
    Refuse(AxisProperty::AxisBetweenCategories, "该属性只适用于分类轴");
  }
  chart::Axis &crossing = RequireCrossing(target, AxisProperty::AxisBetweenCategories);
  if (crossing.kind != AxisKind::Value) {
    Refuse(AxisProperty::AxisBetweenCategories, "与该分类轴相交的不是数值轴");
  }
  crossing.cross_between =
      between ? chart::CrossBetween::Between : chart::CrossBetween::MidCategory;
}

void SetScaleType(const AxisTarget &target, std::int32_t code) {
  RequireValueAxis(target, AxisProperty::ScaleType);
  if (code == xlScaleLinear) {
    target.axis.log_base.reset();
  } else if (code == kScaleLogarithmic) {
    if (!target.axis.log_base) target.axis.log_base = 10;
  } else {
    RefuseCode(AxisProperty::ScaleType, code);
  }
}

// A built-in unit and, as Excel shows it on a new unit, its label.
void SetDisplayUnits(const AxisTarget &target, std::int32_t code) {
  RequireValueAxis(target, AxisProperty::DisplayUnit);
  if (code == xlNone) {
    target.axis.display_units.reset();
    return;
  }
  const auto unit = DisplayUnitOf(code);
  if (!unit) RefuseCode(AxisProperty::DisplayUnit, code);
  auto &units = target.axis.display_units;
  if (!units) units = chart::DisplayUnits{*unit, 1, true};
  units->unit = *unit;
}

} // namespace

void SetAxisProperty(const AxisTarget &target, AxisProperty property, const Value &value,
                     DateSystem dates) {
  chart::Axis &axis = target.axis;
  switch (property) {
  case AxisProperty::MinimumScale:
  case AxisProperty::MaximumScale: {
    const double bound = NumberOf(value, property, dates);
    if (target.type == xlCategory) RequireDate(property, value, bound, dates);
    SetScaleBound(target,
                  property == AxisProperty::MinimumScale ? &chart::Axis::minimum
                                                         : &chart::Axis::maximum,
                  bound);
    return;
  }
  case AxisProperty::MinimumScaleIsAuto:
    // False keeps the bound Excel shows; a file holds no computed bound to fix, so nothing to do.
    if (FlagOf(value, property)) axis.minimum.reset();
    return;
  case AxisProperty::MaximumScaleIsAuto:
    if (FlagOf(value, property)) axis.maximum.reset();
    return;
  case AxisProperty::BaseUnitIsAuto: {
    const bool automatic = FlagOf(value, property);
    RequireTimeScale(target, property);
    if (automatic) {
      axis.base_time_unit.reset();
    } else if (!axis.base_time_unit) {
      axis.base_time_unit = chart::TimeUnit::Days;
    }
    return;
  }
  case AxisProperty::MajorUnit:
    SetUnit(target, property, &chart::Axis::major_unit, NumberOf(value, property, dates));
    return;
  case AxisProperty::MinorUnit:
    SetUnit(target, property, &chart::Axis::minor_unit, NumberOf(value, property, dates));
    return;
  case AxisProperty::MajorUnitIsAuto:
    if (FlagOf(value, property)) {
      axis.major_unit.reset();
      axis.major_time_unit.reset();
    }
    return;
  case AxisProperty::MinorUnitIsAuto:
    if (FlagOf(value, property)) {
      axis.minor_unit.reset();
      axis.minor_time_unit.reset();
    }
    return;
  case AxisProperty::MajorUnitScale:
    SetTimeUnit(target, property, &chart::Axis::major_time_unit, CodeOf(value, property, dates));
    return;
  case AxisProperty::MinorUnitScale:
    SetTimeUnit(target, property, &chart::Axis::minor_time_unit, CodeOf(value, property, dates));
    return;
  case AxisProperty::Crosses: SetCrosses(target, CodeOf(value, property, dates)); return;
  case AxisProperty::CrossesAt: {
    const double point = NumberOf(value, property, dates);
    if (target.type == xlCategory && axis.kind == AxisKind::Date) {
      RequireDate(property, value, point, dates);
    }
    RequireCrossing(target, property).crossing = chart::AxisCrossing{CrossingKind::At, point};
    return;
  }
  case AxisProperty::AxisBetweenCategories:
    SetCrossBetween(target, FlagOf(value, property));
    return;
  case AxisProperty::ReversePlotOrder: axis.reversed = FlagOf(value, property); return;
  case AxisProperty::ScaleType: SetScaleType(target, CodeOf(value, property, dates)); return;
  case AxisProperty::DisplayUnit: SetDisplayUnits(target, CodeOf(value, property, dates)); return;
  }
  Refuse(property, "未知的属性");
}

} // namespace trevallo::workbook::axis_properties
