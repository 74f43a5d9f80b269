#include "excel_objects.h"

namespace trevallo::com {

namespace {

// The run hands back objects that this module made; anything else cannot go to Excel.
template <class Ours, class Theirs>
const AutomationObject &ObjectOf(Theirs &object, const std::string &operation) {
  auto *ours = dynamic_cast<Ours *>(&object);
  if (!ours) throw AutomationError(operation, "参数不是 Excel 的对象");
  return ours->object();
}

Variant DispatchOf(Range &range, const std::string &operation) {
  return Variant::FromDispatch(ObjectOf<ExcelRange>(range, operation).dispatch());
}

std::vector<Variant> Args(Variant a) {
  std::vector<Variant> v;
  v.push_back(std::move(a));
  return v;
}

std::vector<Variant> Args(Variant a, Variant b) {
  std::vector<Variant> v;
  v.push_back(std::move(a));
  v.push_back(std::move(b));
  return v;
}

std::vector<NamedArgument> Named(const char *name, Variant value) {
  std::vector<NamedArgument> v;
  v.push_back({name, std::move(value)});
  return v;
}

} // namespace

std::unique_ptr<Range> ExcelSheet::GetRange(const std::string &address) {
  return std::make_unique<ExcelRange>(
      object_.GetObject("Range", "Range", Args(Variant::FromText(address))));
}

std::int32_t ExcelSheet::LastUsedRow() {
  AutomationObject used = object_.GetObject("UsedRange", "Range");
  const std::int32_t first = used.GetInt("Row");
  return first + used.GetObject("Rows", "Range").GetInt("Count") - 1;
}

void ExcelAxis::SetProperty(AxisProperty property, const Value &value) {
  object_.Put(AxisPropertyName(property), Variant::FromValue(value));
}

void ExcelAxis::Select() { object_.Call("Select", {}); }

std::int32_t ExcelAxis::ScaleType() { return object_.GetInt("ScaleType"); }

double ExcelAxis::LogBase() {
  Variant base = object_.Get("LogBase");
  Variant number;
  if (FAILED(VariantChangeType(number.Receive(), base.Get(), 0, VT_R8))) {
    throw AutomationError(object_.Operation("LogBase"), "LogBase 不是数值");
  }
  return number.Ref().dblVal;
}

void ExcelSeries::SetXValues(Range &range) {
  object_.Put("XValues", DispatchOf(range, object_.Operation("XValues")));
}

void ExcelSeries::SetValues(Range &range) {
  object_.Put("Values", DispatchOf(range, object_.Operation("Values")));
}

void ExcelSeries::SetName(const Value &name) { object_.Put("Name", Variant::FromValue(name)); }

void ExcelSeriesCollection::NewSeries() { object_.Call("NewSeries", {}); }

std::unique_ptr<Series> ExcelSeriesCollection::Item(std::int32_t index) {
  return std::make_unique<ExcelSeries>(
      object_.GetObject("Item", "Series", Args(Variant::FromInt(index))));
}

void ExcelChart::CopyBefore(Sheet &before) {
  const AutomationObject &sheet = ObjectOf<ExcelSheet>(before, object_.Operation("Copy"));
  object_.Call("Copy", {}, Named("Before", Variant::FromDispatch(sheet.dispatch())));
}

void ExcelChart::SetName(const std::string &name) { object_.Put("Name", Variant::FromText(name)); }

void ExcelChart::Activate() { object_.Call("Activate", {}); }

void ExcelChart::SetSourceData(Range &source, XlRowCol plot_by) {
  std::vector<NamedArgument> named;
  named.push_back({"Source", DispatchOf(source, object_.Operation("SetSourceData"))});
  named.push_back({"PlotBy", Variant::FromInt(plot_by)});
  object_.Call("SetSourceData", {}, std::move(named));
}

std::unique_ptr<SeriesCollection> ExcelChart::GetSeriesCollection() {
  return std::make_unique<ExcelSeriesCollection>(
      object_.GetObject("SeriesCollection", "SeriesCollection"));
}

void ExcelChart::ChartWizard(ChartWizardArgument argument, const Value &value) {
  object_.Call("ChartWizard", {},
               Named(ChartWizardArgumentName(argument), Variant::FromValue(value)));
}

std::unique_ptr<Axis> ExcelChart::Axes(XlAxisType type, XlAxisGroup group, std::int32_t locale) {
  return std::make_unique<ExcelAxis>(
      object_.GetObject("Axes", "Axis", Args(Variant::FromInt(type), Variant::FromInt(group)),
                        static_cast<LCID>(locale)));
}

std::string ExcelChart::Name() { return object_.GetText("Name"); }

void ExcelChart::ExportPicture(const std::string &path, PictureFormat format) {
  std::vector<NamedArgument> named;
  named.push_back({"Filename", Variant::FromText(path)});
  named.push_back({"FilterName", Variant::FromText(PictureFilterName(format))});
  const Variant written = object_.Call("Export", {}, std::move(named));
  // Excel answers False when its graphic filter wrote nothing.
  if (written.Type() == VT_BOOL && written.Ref().boolVal == VARIANT_FALSE) {
    throw AutomationError(object_.Operation("Export"), "Excel 的图形筛选器没有写出文件");
  }
}

std::int32_t ExcelWorkbook::WorksheetCount() {
  return object_.GetObject("Worksheets", "Worksheets").GetInt("Count");
}

std::string ExcelWorkbook::WorksheetName(std::int32_t index) {
  return object_.GetObject("Worksheets", "Worksheets")
      .GetObject("Item", "Worksheet", Args(Variant::FromInt(index)))
      .GetText("Name");
}

std::int32_t ExcelWorkbook::ChartCount() {
  return object_.GetObject("Charts", "Charts").GetInt("Count");
}

std::unique_ptr<Sheet> ExcelWorkbook::SheetByName(const std::string &name) {
  return std::make_unique<ExcelSheet>(
      object_.GetObject("Sheets", "Sheets")
          .GetObject("Item", "Sheet", Args(Variant::FromText(name))));
}

std::unique_ptr<Chart> ExcelWorkbook::ChartAt(std::int32_t index) {
  return std::make_unique<ExcelChart>(
      object_.GetObject("Charts", "Charts")
          .GetObject("Item", "Chart", Args(Variant::FromInt(index))));
}

void ExcelWorkbook::ExportChartSheetsAsPdf(const std::string &path) {
  // Excel prints every sheet of a selected group into one file; the group is undone afterwards
  // (selecting one sheet alone), so that the user's next edit does not reach every chart.
  const AutomationObject previous = object_.GetObject("ActiveSheet", "Sheet");
  const auto select_previous = [&] { previous.Call("Select", {}); };
  try {
    object_.GetObject("Charts", "Charts").Call("Select", {});
    std::vector<NamedArgument> named;
    named.push_back({"Type", Variant::FromInt(xlTypePDF)});
    named.push_back({"Filename", Variant::FromText(path)});
    named.push_back({"OpenAfterPublish", Variant::FromValue(Value(false))});
    object_.GetObject("ActiveSheet", "Chart").Call("ExportAsFixedFormat", {}, std::move(named));
  } catch (const AutomationError &) {
    try {
      select_previous();
    } catch (const AutomationError &) {
      // The export's failure is the one to tell.
    }
    throw;
  }
  select_previous();
}

double ExcelWorksheetFunction::Max(Range &range) {
  const std::string operation = object_.Operation("Max");
  return DoubleFromVariant(object_.Call("Max", Args(DispatchOf(range, operation))), operation);
}

double ExcelWorksheetFunction::Min(Range &range) {
  const std::string operation = object_.Operation("Min");
  return DoubleFromVariant(object_.Call("Min", Args(DispatchOf(range, operation))), operation);
}

double ExcelWorksheetFunction::Count(Range &range) {
  const std::string operation = object_.Operation("Count");
  return DoubleFromVariant(object_.Call("Count", Args(DispatchOf(range, operation))), operation);
}

std::unique_ptr<Workbook> ExcelContext::ActiveWorkbook() {
  return std::make_unique<ExcelWorkbook>(application_.GetObject("ActiveWorkbook", "Workbook"));
}

std::unique_ptr<Chart> ExcelContext::ActiveChart() {
  return std::make_unique<ExcelChart>(application_.GetObject("ActiveChart", "Chart"));
}

std::unique_ptr<WorksheetFunction> ExcelContext::GetWorksheetFunction() {
  return std::make_unique<ExcelWorksheetFunction>(
      application_.GetObject("Application", "Application")
          .GetObject("WorksheetFunction", "WorksheetFunction"));
}

void ExcelApplication::SetVisible(bool visible) {
  application_.Put("Visible", Variant::FromValue(Value(visible)));
}

void ExcelApplication::SetDisplayAlerts(bool display) {
  application_.Put("DisplayAlerts", Variant::FromValue(Value(display)));
}

std::unique_ptr<Workbook> ExcelApplication::OpenWorkbook(const std::string &path) {
  auto workbooks = application_.GetObject("Workbooks", "Workbooks");
  Variant opened = workbooks.Call("Open", Args(Variant::FromText(path)));
  if (opened.Type() != VT_DISPATCH || !opened.Ref().pdispVal) {
    throw AutomationError(workbooks.Operation("Open"), "没有得到 Workbook 对象：" + path);
  }
  return std::make_unique<ExcelWorkbook>(AutomationObject(
      application_.session(), ComPtr<IDispatch>::Share(opened.Ref().pdispVal), "Workbook"));
}

std::unique_ptr<ApplicationContext> ExcelApplication::Context() {
  return std::make_unique<ExcelContext>(application_);
}

} // namespace trevallo::com
