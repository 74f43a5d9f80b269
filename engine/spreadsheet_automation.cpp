#include "spreadsheet_automation.h"

namespace trevallo {

const char *AxisPropertyName(AxisProperty property) {
  switch (property) {
  case AxisProperty::MinimumScale: return "MinimumScale";
  case AxisProperty::MaximumScale: return "MaximumScale";
  case AxisProperty::MinimumScaleIsAuto: return "MinimumScaleIsAuto";
  case AxisProperty::MaximumScaleIsAuto: return "MaximumScaleIsAuto";
  case AxisProperty::BaseUnitIsAuto: return "BaseUnitIsAuto";
  case AxisProperty::MajorUnit: return "MajorUnit";
  case AxisProperty::MajorUnitIsAuto: return "MajorUnitIsAuto";
  case AxisProperty::MajorUnitScale: return "MajorUnitScale";
  case AxisProperty::MinorUnit: return "MinorUnit";
  case AxisProperty::MinorUnitIsAuto: return "MinorUnitIsAuto";
  case AxisProperty::MinorUnitScale: return "MinorUnitScale";
  case AxisProperty::Crosses: return "Crosses";
  case AxisProperty::CrossesAt: return "CrossesAt";
  case AxisProperty::AxisBetweenCategories: return "AxisBetweenCategories";
  case AxisProperty::ReversePlotOrder: return "ReversePlotOrder";
  case AxisProperty::ScaleType: return "ScaleType";
  case AxisProperty::DisplayUnit: return "DisplayUnit";
  }
  return "?";
}

const char *ChartWizardArgumentName(ChartWizardArgument argument) {
  switch (argument) {
  case ChartWizardArgument::HasLegend: return "HasLegend";
  case ChartWizardArgument::Title: return "Title";
  case ChartWizardArgument::CategoryTitle: return "CategoryTitle";
  case ChartWizardArgument::ValueTitle: return "ValueTitle";
  }
  return "?";
}

const char *PictureFilterName(PictureFormat format) {
  switch (format) {
  case PictureFormat::Png: return "PNG";
  }
  return "?";
}

} // namespace trevallo
