#include "excel_objects.h"

#include "com_text.h"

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

// ---- The characteristic-values sheet.

namespace {

constexpr std::int32_t xlContinuous = 1;
constexpr std::int32_t xlThin = 2;

// A value as the run takes it: numbers (dates are serials under Value2), texts, booleans; an
// error value as the text Excel shows for the commonest ones.
Value ValueOfVariant(const VARIANT &v) {
  switch (v.vt) {
  case VT_R8: return Value(v.dblVal);
  case VT_I4: return Value(static_cast<double>(v.lVal));
  case VT_I2: return Value(static_cast<double>(v.iVal));
  case VT_BSTR: return Value(Utf8FromBstr(v.bstrVal));
  case VT_BOOL: return Value(v.boolVal != VARIANT_FALSE);
  case VT_ERROR: return Value("#N/A");
  default: return Value();
  }
}

// A SAFEARRAY of VARIANTs, rows × columns, as Value2 takes a block.
Variant BlockVariant(const std::vector<Value> &values, std::int32_t columns,
                     const std::string &operation) {
  if (columns <= 0 || values.size() % static_cast<std::size_t>(columns) != 0) {
    throw AutomationError(operation, "写入的数值个数与单元格区域不符");
  }
  SAFEARRAYBOUND bounds[2];
  bounds[0].lLbound = 1;
  bounds[0].cElements = static_cast<ULONG>(values.size() / static_cast<std::size_t>(columns));
  bounds[1].lLbound = 1;
  bounds[1].cElements = static_cast<ULONG>(columns);
  SAFEARRAY *array = SafeArrayCreate(VT_VARIANT, 2, bounds);
  if (!array) throw AutomationError(operation, "内存不足");
  for (std::size_t i = 0; i < values.size(); ++i) {
    LONG at[2] = {static_cast<LONG>(i / static_cast<std::size_t>(columns)) + 1,
                  static_cast<LONG>(i % static_cast<std::size_t>(columns)) + 1};
    Variant cell = Variant::FromValue(values[i]);
    SafeArrayPutElement(array, at, cell.Get()); // copies
  }
  Variant block;
  block.Get()->vt = VT_ARRAY | VT_VARIANT;
  block.Get()->parray = array;
  return block;
}

} // namespace

std::vector<Value> ExcelRange::ReadValues() {
  Variant got = object_.Get("Value2");
  const VARIANT &v = got.Ref();
  if (v.vt != (VT_ARRAY | VT_VARIANT)) return {ValueOfVariant(v)}; // a single cell
  SAFEARRAY *array = v.parray;
  LONG first_row = 0, last_row = -1, first_column = 0, last_column = -1;
  if (SafeArrayGetDim(array) != 2 || FAILED(SafeArrayGetLBound(array, 1, &first_row)) ||
      FAILED(SafeArrayGetUBound(array, 1, &last_row)) ||
      FAILED(SafeArrayGetLBound(array, 2, &first_column)) ||
      FAILED(SafeArrayGetUBound(array, 2, &last_column))) {
    throw AutomationError(object_.Operation("Value2"), "Value2 不是二维数组");
  }
  std::vector<Value> values;
  for (LONG row = first_row; row <= last_row; ++row) {
    for (LONG column = first_column; column <= last_column; ++column) {
      LONG at[2] = {row, column};
      Variant cell;
      SafeArrayGetElement(array, at, cell.Receive());
      values.push_back(ValueOfVariant(cell.Ref()));
    }
  }
  return values;
}

std::string ExcelRange::NumberFormat() {
  Variant got = object_.Get("NumberFormat");
  return got.Type() == VT_BSTR ? Utf8FromBstr(got.Ref().bstrVal) : ""; // Null: they differ
}

void ExcelRange::WriteValues(const std::vector<Value> &values, std::int32_t columns) {
  object_.Put("Value2", BlockVariant(values, columns, object_.Operation("Value2")));
}

void ExcelRange::SetNumberFormat(const std::string &code) {
  object_.Put("NumberFormat", Variant::FromText(code));
}

void ExcelRange::SetThinBorders() {
  AutomationObject borders = object_.GetObject("Borders", "Borders");
  borders.Put("LineStyle", Variant::FromInt(xlContinuous));
  borders.Put("Weight", Variant::FromInt(xlThin));
}

void ExcelRange::SetColumnWidth(double width) {
  object_.Put("ColumnWidth", Variant::FromValue(Value(width)));
}

void ExcelSheet::FreezeTopRows(std::int32_t rows) {
  object_.Call("Activate", {});
  AutomationObject window =
      object_.GetObject("Application", "Application").GetObject("ActiveWindow", "Window");
  window.Put("SplitColumn", Variant::FromInt(0));
  window.Put("SplitRow", Variant::FromInt(rows));
  window.Put("FreezePanes", Variant::FromValue(Value(true)));
}

std::unique_ptr<Sheet> ExcelWorkbook::AddWorksheetAfterLast(const std::string &name) {
  AutomationObject sheets = object_.GetObject("Sheets", "Sheets");
  AutomationObject last =
      sheets.GetObject("Item", "Sheet", Args(Variant::FromInt(sheets.GetInt("Count"))));
  AutomationObject worksheets = object_.GetObject("Worksheets", "Worksheets");
  Variant added =
      worksheets.Call("Add", {}, Named("After", Variant::FromDispatch(last.dispatch())));
  if (added.Type() != VT_DISPATCH || !added.Ref().pdispVal) {
    throw AutomationError(worksheets.Operation("Add"), "没有得到 Worksheet 对象");
  }
  AutomationObject sheet(object_.session(), ComPtr<IDispatch>::Share(added.Ref().pdispVal),
                         "Worksheet");
  sheet.Put("Name", Variant::FromText(name));
  return std::make_unique<ExcelSheet>(std::move(sheet));
}

bool ExcelWorkbook::Date1904() {
  Variant got = object_.Get("Date1904");
  return got.Type() == VT_BOOL && got.Ref().boolVal != VARIANT_FALSE;
}

} // namespace trevallo::com
