#include "axis_configuration.h"

#include <charconv>

#include "axis_scale.h"
#include "log_axis_scale.h"
#include "scale_text.h"

namespace trevallo {

namespace {

std::unique_ptr<Axis> PrimaryAxis(ApplicationContext &context, XlAxisType type) {
  return context.ActiveChart()->Axes(type, xlPrimary, kLocaleEnglishUS);
}

Value Int(std::int32_t v) { return Value(v); }

// A piece of the scale text back as a number; FormatGeneralNumber always writes one.
double PieceValue(const std::string &piece) {
  double value = 0;
  auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  if (ec != std::errc() || ptr != piece.data() + piece.size()) {
    throw std::logic_error("scale text piece is not a number: " + piece);
  }
  return value;
}

// The application's own scale: for a scale the axis could not hold.
void LeaveScaleAutomatic(Axis &axis) {
  axis.SetProperty(AxisProperty::MinimumScaleIsAuto, Value(true));
  axis.SetProperty(AxisProperty::MaximumScaleIsAuto, Value(true));
  axis.SetProperty(AxisProperty::MinorUnitIsAuto, Value(true));
  axis.SetProperty(AxisProperty::MajorUnitIsAuto, Value(true));
  axis.SetProperty(AxisProperty::Crosses, Int(xlAxisCrossesMinimum));
}

void SetLinearScale(Axis &axis, const std::string &maximum, const std::string &minimum,
                    const std::string &major_unit) {
  axis.SetProperty(AxisProperty::MinimumScale, Value(minimum));
  axis.SetProperty(AxisProperty::MaximumScale, Value(maximum));
  axis.SetProperty(AxisProperty::MinorUnitIsAuto, Value(true));
  axis.SetProperty(AxisProperty::MajorUnit, Value(major_unit));
  axis.SetProperty(AxisProperty::Crosses, Int(xlAxisCrossesCustom));
  axis.SetProperty(AxisProperty::CrossesAt, Value(minimum));
}

// A logarithmic axis steps by its base: its units are the application's.
void SetLogScale(Axis &axis, const LogAxisBounds &bounds) {
  const std::string minimum = FormatGeneralNumber(bounds.minimum);
  axis.SetProperty(AxisProperty::MinimumScale, Value(minimum));
  axis.SetProperty(AxisProperty::MaximumScale, Value(FormatGeneralNumber(bounds.maximum)));
  axis.SetProperty(AxisProperty::MinorUnitIsAuto, Value(true));
  axis.SetProperty(AxisProperty::MajorUnitIsAuto, Value(true));
  axis.SetProperty(AxisProperty::Crosses, Int(xlAxisCrossesCustom));
  axis.SetProperty(AxisProperty::CrossesAt, Value(minimum));
}

} // namespace

void ConfigureCategoryAxis(ApplicationContext &context, const DateAxisSettings &s) {
  auto axis = PrimaryAxis(context, xlCategory);
  axis->SetProperty(AxisProperty::MinimumScale, Value(s.start_date));
  axis->SetProperty(AxisProperty::MaximumScale, Value(s.end_date));
  axis->SetProperty(AxisProperty::BaseUnitIsAuto, Value(true));
  axis->SetProperty(AxisProperty::MajorUnit, Value(s.interval));
  axis->SetProperty(AxisProperty::MajorUnitScale, s.unit_code);
  axis->SetProperty(AxisProperty::MinorUnit, Value(s.interval));
  axis->SetProperty(AxisProperty::MinorUnitScale, s.unit_code);
  axis->SetProperty(AxisProperty::Crosses, Int(xlAxisCrossesCustom));
  axis->SetProperty(AxisProperty::CrossesAt, Value(s.start_date));
  axis->SetProperty(AxisProperty::AxisBetweenCategories, Value(true));
  axis->SetProperty(AxisProperty::ReversePlotOrder, Value(false));
}

void ConfigureValueAxis(ApplicationContext &context, Range &y_range) {
  const double y_maximum = context.GetWorksheetFunction()->Max(y_range);
  const double y_minimum = context.GetWorksheetFunction()->Min(y_range);
  const auto pieces = SplitScaleText(ComputeAxisScale(y_maximum, y_minimum));
  const std::string &axis_maximum = pieces.at(0);
  const std::string &axis_minimum = pieces.at(1);
  const std::string &major_unit = pieces.at(2);

  PrimaryAxis(context, xlValue)->Select();

  // The template's direction, scale type and display units stay: the run sets the scale only.
  auto axis = PrimaryAxis(context, xlValue);
  if (axis->ScaleType() == xlScaleLogarithmic) {
    const auto bounds = ComputeLogAxisBounds(y_maximum, y_minimum, axis->LogBase());
    if (bounds) {
      SetLogScale(*axis, *bounds);
    } else {
      LeaveScaleAutomatic(*axis);
    }
  } else if (PieceValue(major_unit) == 0 || PieceValue(axis_maximum) < y_maximum) {
    LeaveScaleAutomatic(*axis);
  } else {
    SetLinearScale(*axis, axis_maximum, axis_minimum, major_unit);
  }
}

} // namespace trevallo
