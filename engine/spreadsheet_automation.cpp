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

namespace {

[[noreturn]] void NotSupported(const char *member) {
  throw AutomationError(member, "该电子表格程序不支持此操作，无法写入特征值统计表");
}

} // namespace

std::vector<Value> Range::ReadValues() { NotSupported("Range.Value2"); }
std::string Range::NumberFormat() { NotSupported("Range.NumberFormat"); }
void Range::WriteValues(const std::vector<Value> &, std::int32_t) { NotSupported("Range.Value2"); }
void Range::SetNumberFormat(const std::string &) { NotSupported("Range.NumberFormat"); }
void Range::SetThinBorders() { NotSupported("Range.Borders"); }
void Range::SetColumnWidth(double) { NotSupported("Range.ColumnWidth"); }
void Sheet::FreezeTopRows(std::int32_t) { NotSupported("Window.FreezePanes"); }
std::unique_ptr<Sheet> Workbook::AddWorksheetAfterLast(const std::string &) {
  NotSupported("Worksheets.Add");
}
bool Workbook::Date1904() { NotSupported("Workbook.Date1904"); }

} // namespace trevallo
