// The one door between the chart batch engine and a spreadsheet application.
//
// Every class is one object of the application's object model that a batch run touches, and every
// member is one operation the run performs on it. Two implementations exist: the embedded
// spreadsheet engine (workbook/) and Excel through OLE Automation (excel/). Objects handed out are
// owned by the caller; dropping them releases the application's object, never the document.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "base/error.h"

namespace trevallo {

// A value handed to the application: exactly one of empty, boolean, 32-bit integer, double, text.
// Text is UTF-8. Empty is what OLE Automation calls VT_EMPTY (an unknown interval unit).
class Value {
public:
  using Storage = std::variant<std::monostate, bool, std::int32_t, double, std::string>;

  Value() = default;
  Value(bool b) : v_(b) {}
  Value(std::int32_t i) : v_(i) {}
  Value(double d) : v_(d) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(const char *s) : v_(std::string(s)) {}

  bool IsEmpty() const { return std::holds_alternative<std::monostate>(v_); }
  bool IsBool() const { return std::holds_alternative<bool>(v_); }
  bool IsInt() const { return std::holds_alternative<std::int32_t>(v_); }
  bool IsDouble() const { return std::holds_alternative<double>(v_); }
  bool IsText() const { return std::holds_alternative<std::string>(v_); }

  bool AsBool() const { return std::get<bool>(v_); }
  std::int32_t AsInt() const { return std::get<std::int32_t>(v_); }
  double AsDouble() const { return std::get<double>(v_); }
  const std::string &AsText() const { return std::get<std::string>(v_); }

  const Storage &storage() const { return v_; }
  bool operator==(const Value &) const = default;

private:
  Storage v_;
};

// The application's enumerated values, under their Excel names, passed as 32-bit integers.
enum XlAxisType : std::int32_t { xlCategory = 1, xlValue = 2 };
enum XlAxisGroup : std::int32_t { xlPrimary = 1 };
enum XlRowCol : std::int32_t { xlColumns = 2 };
enum XlAxisCrosses : std::int32_t { xlAxisCrossesCustom = -4114, xlAxisCrossesMinimum = 4 };
enum XlScaleType : std::int32_t { xlScaleLinear = -4132, xlScaleLogarithmic = -4133 };
enum XlDisplayUnit : std::int32_t { xlNone = -4142 };
enum XlTimeUnit : std::int32_t { xlDays = 0, xlMonths = 1, xlYears = 2 };
enum XlFixedFormatType : std::int32_t { xlTypePDF = 0 };

// The picture kinds that an application draws a chart into (Chart.Export's FilterName).
enum class PictureFormat { Png };
const char *PictureFilterName(PictureFormat format); // "PNG"

// English (United States): the locale of every operation, so that "1.5" reads as one and a half
// whatever the user's own number settings.
inline constexpr std::int32_t kLocaleEnglishUS = 1033;

// An operation of the application failed. `operation` names the member ("Chart.SetSourceData"),
// `message` is the application's own description of the failure; they are the error's step and
// cause.
class AutomationError : public Error {
public:
  AutomationError(std::string operation, std::string message)
      : Error(operation + ": " + message, operation, {}, message) {}
  const std::string &operation() const { return step(); }
  const std::string &message() const { return cause(); }
};

// A reference to cells of a worksheet. It carries no values: the application keeps them.
class Range {
public:
  virtual ~Range() = default;
  // ---- For the characteristic-values sheet. An application that has no way to do one of these
  // fails with AutomationError naming the member (the defaults).
  // Range.Value2: the cells' values, row by row (dates as serials, an error value as its text).
  virtual std::vector<Value> ReadValues();
  // Range.NumberFormat: the format code the cells share ("General" or "" for General); "" when
  // they differ.
  virtual std::string NumberFormat();
  // Range.Value2 = `values`: `columns` values to a row, as many rows as the range holds.
  virtual void WriteValues(const std::vector<Value> &values, std::int32_t columns);
  // Range.NumberFormat = code.
  virtual void SetNumberFormat(const std::string &code);
  // Range.Borders.LineStyle = xlContinuous: a thin line on every side of every cell.
  virtual void SetThinBorders();
  // Range.ColumnWidth = width, in characters of the default font.
  virtual void SetColumnWidth(double width);
};

// A sheet of a workbook, looked up by name: the anchor of a copy and the owner of ranges.
class Sheet {
public:
  virtual ~Sheet() = default;
  // Sheet.Range(address): a reference to the cells at `address` ("a:b", "A2:A8000").
  virtual std::unique_ptr<Range> GetRange(const std::string &address) = 0;
  // The last row of Sheet.UsedRange (its Row plus Rows.Count less one), from 1: 1 for a sheet
  // without any used cell, whose used range is A1.
  virtual std::int32_t LastUsedRow() = 0;
  // ---- For the characteristic-values sheet (the default fails, as Range's).
  // The top `rows` rows stay in view when the sheet scrolls (Excel: the sheet activated, then
  // ActiveWindow.SplitRow = rows and ActiveWindow.FreezePanes = True).
  virtual void FreezeTopRows(std::int32_t rows);
};

// The axis properties that the run sets, under their Excel names.
enum class AxisProperty {
  MinimumScale,
  MaximumScale,
  MinimumScaleIsAuto,
  MaximumScaleIsAuto,
  BaseUnitIsAuto,
  MajorUnit,
  MajorUnitIsAuto,
  MajorUnitScale,
  MinorUnit,
  MinorUnitIsAuto,
  MinorUnitScale,
  Crosses,
  CrossesAt,
  AxisBetweenCategories,
  ReversePlotOrder,
  ScaleType,
  DisplayUnit,
};
const char *AxisPropertyName(AxisProperty property);

class Axis {
public:
  virtual ~Axis() = default;
  virtual void SetProperty(AxisProperty property, const Value &value) = 0;
  virtual void Select() = 0;
  // Axis.ScaleType as the application reports it: xlScaleLinear or xlScaleLogarithmic. The
  // template decides it; the run reads it to choose bounds the axis can show.
  virtual std::int32_t ScaleType() = 0;
  // Axis.LogBase: the base of a logarithmic axis.
  virtual double LogBase() = 0;
};

class Series {
public:
  virtual ~Series() = default;
  virtual void SetXValues(Range &range) = 0;
  virtual void SetValues(Range &range) = 0;
  virtual void SetName(const Value &name) = 0;
};

class SeriesCollection {
public:
  virtual ~SeriesCollection() = default;
  virtual void NewSeries() = 0;
  // SeriesCollection(index), from 1.
  virtual std::unique_ptr<Series> Item(std::int32_t index) = 0;
};

// The named arguments of ChartWizard that the run passes, one per call.
enum class ChartWizardArgument { HasLegend, Title, CategoryTitle, ValueTitle };
const char *ChartWizardArgumentName(ChartWizardArgument argument);

// A chart sheet (Excel's Chart object); also what the application's ActiveChart returns.
class Chart {
public:
  virtual ~Chart() = default;
  // Copy Before:=sheet, where `before` belongs to another (or the same) workbook.
  virtual void CopyBefore(Sheet &before) = 0;
  virtual void SetName(const std::string &name) = 0;
  virtual void Activate() = 0;
  virtual void SetSourceData(Range &source, XlRowCol plot_by) = 0;
  virtual std::unique_ptr<SeriesCollection> GetSeriesCollection() = 0;
  // ChartWizard with exactly one named argument.
  virtual void ChartWizard(ChartWizardArgument argument, const Value &value) = 0;
  // Axes(type, group), looked up under `locale`.
  virtual std::unique_ptr<Axis> Axes(XlAxisType type, XlAxisGroup group, std::int32_t locale) = 0;

  // -- Pictures drawn by the application itself. An application that does not draw (the embedded
  // engine) throws AutomationError saying so; its charts are drawn by the caller.
  // Chart.Name: the sheet's name as the application holds it.
  virtual std::string Name() = 0;
  // Chart.Export Filename:=path, FilterName:=format: the chart as a picture at `path`, a file the
  // caller owns (it may exist, empty: it is overwritten). Throws AutomationError when the
  // application reports it not written.
  virtual void ExportPicture(const std::string &path, PictureFormat format) = 0;
};

class Workbook {
public:
  virtual ~Workbook() = default;
  // Worksheets.Count: worksheets only, chart sheets not counted.
  virtual std::int32_t WorksheetCount() = 0;
  // Worksheets(index).Name, index from 1.
  virtual std::string WorksheetName(std::int32_t index) = 0;
  // Charts.Count.
  virtual std::int32_t ChartCount() = 0;
  // Sheets(name).
  virtual std::unique_ptr<Sheet> SheetByName(const std::string &name) = 0;
  // Charts(index), index from 1 among the chart sheets.
  virtual std::unique_ptr<Chart> ChartAt(std::int32_t index) = 0;

  // -- The chart sheets printed by the application itself (see Chart::ExportPicture).
  // All chart sheets, one after the other, as one PDF at `path` (a file the caller owns): the
  // chart sheets selected together, ActiveSheet.ExportAsFixedFormat Type:=xlTypePDF, then the
  // sheet active before selected again alone. Throws AutomationError.
  virtual void ExportChartSheetsAsPdf(const std::string &path) = 0;
  // ---- For the characteristic-values sheet (the defaults fail, as Range's).
  // Worksheets.Add After:=Sheets(Sheets.Count), then its Name = name: a new worksheet behind
  // every sheet.
  virtual std::unique_ptr<Sheet> AddWorksheetAfterLast(const std::string &name);
  // Date1904: whether the workbook counts dates from 1904.
  virtual bool Date1904();
};

// Application.WorksheetFunction.
class WorksheetFunction {
public:
  virtual ~WorksheetFunction() = default;
  virtual double Max(Range &range) = 0;
  virtual double Min(Range &range) = 0;
  // How many numbers the range holds (dates are numbers); text, logical values, errors and empty
  // cells are not counted.
  virtual double Count(Range &range) = 0;
};

// The application-level context: what the application currently holds active. Always that of the
// application it was obtained from, so a later run never addresses an earlier run's application.
class ApplicationContext {
public:
  virtual ~ApplicationContext() = default;
  virtual std::unique_ptr<Workbook> ActiveWorkbook() = 0;
  virtual std::unique_ptr<Chart> ActiveChart() = 0;
  virtual std::unique_ptr<WorksheetFunction> GetWorksheetFunction() = 0;
};

class Application {
public:
  virtual ~Application() = default;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetDisplayAlerts(bool display) = 0;
  // Workbooks.Open(path).
  virtual std::unique_ptr<Workbook> OpenWorkbook(const std::string &path) = 0;
  virtual std::unique_ptr<ApplicationContext> Context() = 0;
};

// Starts a new application for one run; throws AutomationError when none can be started.
using ApplicationFactory = std::function<std::unique_ptr<Application>()>;

} // namespace trevallo
