// The objects of the spreadsheet interface on Excel's object model. Each holds one IDispatch of
// Excel's and releases it when dropped; none closes, saves or quits anything.
#pragma once

#include "automation_object.h"
#include "engine/spreadsheet_automation.h"

namespace trevallo::com {

class ExcelRange final : public Range {
public:
  explicit ExcelRange(AutomationObject object) : object_(std::move(object)) {}
  const AutomationObject &object() const { return object_; }
  // ---- For the characteristic-values sheet.
  std::vector<Value> ReadValues() override;
  std::string NumberFormat() override;
  void WriteValues(const std::vector<Value> &values, std::int32_t columns) override;
  void SetNumberFormat(const std::string &code) override;
  void SetThinBorders() override;
  void SetColumnWidth(double width) override;

private:
  AutomationObject object_;
};

class ExcelSheet final : public Sheet {
public:
  explicit ExcelSheet(AutomationObject object) : object_(std::move(object)) {}
  std::unique_ptr<Range> GetRange(const std::string &address) override;
  std::int32_t LastUsedRow() override;
  void FreezeTopRows(std::int32_t rows) override; // for the characteristic-values sheet
  const AutomationObject &object() const { return object_; }

private:
  AutomationObject object_;
};

class ExcelAxis final : public Axis {
public:
  explicit ExcelAxis(AutomationObject object) : object_(std::move(object)) {}
  void SetProperty(AxisProperty property, const Value &value) override;
  void Select() override;
  std::int32_t ScaleType() override;
  double LogBase() override;

private:
  AutomationObject object_;
};

class ExcelSeries final : public Series {
public:
  explicit ExcelSeries(AutomationObject object) : object_(std::move(object)) {}
  void SetXValues(Range &range) override;
  void SetValues(Range &range) override;
  void SetName(const Value &name) override;

private:
  AutomationObject object_;
};

class ExcelSeriesCollection final : public SeriesCollection {
public:
  explicit ExcelSeriesCollection(AutomationObject object) : object_(std::move(object)) {}
  void NewSeries() override;
  std::unique_ptr<Series> Item(std::int32_t index) override;

private:
  AutomationObject object_;
};

class ExcelChart final : public Chart {
public:
  explicit ExcelChart(AutomationObject object) : object_(std::move(object)) {}
  void CopyBefore(Sheet &before) override;
  void SetName(const std::string &name) override;
  void Activate() override;
  void SetSourceData(Range &source, XlRowCol plot_by) override;
  std::unique_ptr<SeriesCollection> GetSeriesCollection() override;
  void ChartWizard(ChartWizardArgument argument, const Value &value) override;
  std::unique_ptr<Axis> Axes(XlAxisType type, XlAxisGroup group, std::int32_t locale) override;
  std::string Name() override;
  void ExportPicture(const std::string &path, PictureFormat format) override;

private:
  AutomationObject object_;
};

class ExcelWorkbook final : public Workbook {
public:
  explicit ExcelWorkbook(AutomationObject object) : object_(std::move(object)) {}
  std::int32_t WorksheetCount() override;
  std::string WorksheetName(std::int32_t index) override;
  std::int32_t ChartCount() override;
  std::unique_ptr<Sheet> SheetByName(const std::string &name) override;
  std::unique_ptr<Chart> ChartAt(std::int32_t index) override;
  void ExportChartSheetsAsPdf(const std::string &path) override;
  // ---- For the characteristic-values sheet.
  std::unique_ptr<Sheet> AddWorksheetAfterLast(const std::string &name) override;
  bool Date1904() override;
  const AutomationObject &object() const { return object_; }

private:
  AutomationObject object_;
};

class ExcelWorksheetFunction final : public WorksheetFunction {
public:
  explicit ExcelWorksheetFunction(AutomationObject object) : object_(std::move(object)) {}
  double Max(Range &range) override;
  double Min(Range &range) override;
  double Count(Range &range) override;

private:
  AutomationObject object_;
};

// The context of the application the run started, reached through that application's own object.
class ExcelContext final : public ApplicationContext {
public:
  explicit ExcelContext(AutomationObject application) : application_(std::move(application)) {}
  std::unique_ptr<Workbook> ActiveWorkbook() override;
  std::unique_ptr<Chart> ActiveChart() override;
  std::unique_ptr<WorksheetFunction> GetWorksheetFunction() override;

private:
  AutomationObject application_;
};

class ExcelApplication final : public Application {
public:
  explicit ExcelApplication(AutomationObject application) : application_(std::move(application)) {}
  void SetVisible(bool visible) override;
  void SetDisplayAlerts(bool display) override;
  std::unique_ptr<Workbook> OpenWorkbook(const std::string &path) override;
  std::unique_ptr<ApplicationContext> Context() override;

private:
  AutomationObject application_;
};

} // namespace trevallo::com
