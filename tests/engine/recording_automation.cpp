#include "recording_automation.h"

#include <algorithm>
#include <sstream>

#include "engine/axis_scale.h"

namespace trevallo::testing {

std::string Describe(const Value &value) {
  if (value.IsEmpty()) return "empty";
  if (value.IsBool()) return value.AsBool() ? "bool:true" : "bool:false";
  if (value.IsInt()) return "i4:" + std::to_string(value.AsInt());
  if (value.IsDouble()) return "r8:" + FormatGeneralNumber(value.AsDouble());
  return "text:" + value.AsText();
}

std::vector<std::shared_ptr<FakeSheet>> FakeWorkbook::Charts() const {
  std::vector<std::shared_ptr<FakeSheet>> out;
  for (const auto &s : sheets)
    if (s->is_chart) out.push_back(s);
  return out;
}

std::vector<std::shared_ptr<FakeSheet>> FakeWorkbook::Worksheets() const {
  std::vector<std::shared_ptr<FakeSheet>> out;
  for (const auto &s : sheets)
    if (!s->is_chart) out.push_back(s);
  return out;
}

std::vector<std::string> FakeWorkbook::Order() const {
  std::vector<std::string> out;
  for (const auto &s : sheets)
    out.push_back(s->name);
  return out;
}

std::shared_ptr<FakeWorkbook> FakeExcel::Opened(const std::string &label) const {
  for (const auto &wb : open)
    if (wb->label == label) return wb;
  return nullptr;
}

namespace {

// The state of one started application.
struct AppState {
  FakeExcel *excel = nullptr;
  std::shared_ptr<FakeWorkbook> active_workbook;
  std::shared_ptr<FakeSheet> active_chart;

  void Record(const std::string &line) {
    excel->log.push_back(line);
    if (!excel->fail_at.empty() && line.rfind(excel->fail_at, 0) == 0) {
      throw AutomationError(line, "模拟的应用程序错误");
    }
    if (!excel->add_worksheet_at.empty() && line.rfind(excel->add_worksheet_at, 0) == 0) {
      excel->add_worksheet_at.clear();
      if (auto data = excel->Opened("data")) {
        auto sheet = std::make_shared<FakeSheet>();
        sheet->name = excel->added_worksheet;
        data->sheets.push_back(std::move(sheet));
      }
    }
  }
};
using State = std::shared_ptr<AppState>;

class FakeRange : public Range {
public:
  FakeRange(std::string path, std::string sheet, std::string address)
      : path(std::move(path)), sheet(std::move(sheet)), address(std::move(address)) {}
  std::string path, sheet, address;
  std::string Target() const { return sheet + "!" + address; }
};

FakeRange &AsFake(Range &range) { return dynamic_cast<FakeRange &>(range); }

class FakeSheetHandle : public Sheet {
public:
  FakeSheetHandle(State state, std::shared_ptr<FakeWorkbook> wb, std::shared_ptr<FakeSheet> sheet,
                  std::string path)
      : state_(std::move(state)), wb(std::move(wb)), sheet(std::move(sheet)),
        path(std::move(path)) {}
  std::unique_ptr<Range> GetRange(const std::string &address) override {
    std::string p = path + ".Range(" + address + ")";
    state_->Record(p);
    return std::make_unique<FakeRange>(p, sheet->name, address);
  }
  std::int32_t LastUsedRow() override {
    const auto it = state_->excel->last_used_rows.find(sheet->name);
    const int row = it == state_->excel->last_used_rows.end() ? 100 : it->second;
    state_->Record(path + ".UsedRange.LastRow -> " + std::to_string(row));
    return row;
  }
  State state_;
  std::shared_ptr<FakeWorkbook> wb;
  std::shared_ptr<FakeSheet> sheet;
  std::string path;
};

class FakeAxis : public Axis {
public:
  FakeAxis(State state, std::shared_ptr<FakeSheet> chart, int type, std::string path)
      : state_(std::move(state)), chart_(std::move(chart)), type_(type), path_(std::move(path)) {}
  void SetProperty(AxisProperty property, const Value &value) override {
    state_->Record(path_ + "." + AxisPropertyName(property) + " = " + Describe(value));
    chart_->settings["Axis" + std::to_string(type_) + "." + AxisPropertyName(property)] =
        Describe(value);
  }
  void Select() override {
    state_->Record(path_ + ".Select");
    chart_->settings["Selected"] = "Axis" + std::to_string(type_);
  }
  std::int32_t ScaleType() override {
    const std::int32_t type = state_->excel->log_base ? xlScaleLogarithmic : xlScaleLinear;
    state_->Record(path_ + ".ScaleType -> " + std::to_string(type));
    return type;
  }
  double LogBase() override {
    const double base = state_->excel->log_base.value_or(10);
    state_->Record(path_ + ".LogBase -> " + FormatGeneralNumber(base));
    return base;
  }

private:
  State state_;
  std::shared_ptr<FakeSheet> chart_;
  int type_;
  std::string path_;
};

class FakeSeries : public Series {
public:
  FakeSeries(State state, std::shared_ptr<FakeSheet> chart, std::string path)
      : state_(std::move(state)), chart_(std::move(chart)), path_(std::move(path)) {}
  void SetXValues(Range &range) override {
    state_->Record(path_ + ".XValues = " + AsFake(range).path);
    chart_->settings["Series1.XValues"] = AsFake(range).Target();
  }
  void SetValues(Range &range) override {
    state_->Record(path_ + ".Values = " + AsFake(range).path);
    chart_->settings["Series1.Values"] = AsFake(range).Target();
  }
  void SetName(const Value &name) override {
    state_->Record(path_ + ".Name = " + Describe(name));
    chart_->settings["Series1.Name"] = Describe(name);
  }

private:
  State state_;
  std::shared_ptr<FakeSheet> chart_;
  std::string path_;
};

class FakeSeriesCollection : public SeriesCollection {
public:
  FakeSeriesCollection(State state, std::shared_ptr<FakeSheet> chart, std::string path)
      : state_(std::move(state)), chart_(std::move(chart)), path_(std::move(path)) {}
  void NewSeries() override {
    state_->Record(path_ + ".NewSeries");
    ++chart_->series_count;
  }
  std::unique_ptr<Series> Item(std::int32_t index) override {
    std::string p = path_ + "(" + std::to_string(index) + ")";
    state_->Record(p);
    if (index < 1 || index > chart_->series_count) throw AutomationError(p, "没有这个系列");
    return std::make_unique<FakeSeries>(state_, chart_, p);
  }

private:
  State state_;
  std::shared_ptr<FakeSheet> chart_;
  std::string path_;
};

class FakeChart : public Chart {
public:
  FakeChart(State state, std::shared_ptr<FakeSheet> sheet, std::string path)
      : state_(std::move(state)), sheet_(std::move(sheet)), path_(std::move(path)) {}

  void CopyBefore(Sheet &before) override {
    auto &target = dynamic_cast<FakeSheetHandle &>(before);
    state_->Record(path_ + ".Copy(Before:=" + target.path + ")");
    auto copy = std::make_shared<FakeSheet>(*sheet_);
    auto &sheets = target.wb->sheets;
    auto taken = [&](const std::string &n) {
      return std::any_of(sheets.begin(), sheets.end(), [&](auto &s) { return s->name == n; });
    };
    for (int k = 2; taken(copy->name); ++k)
      copy->name = sheet_->name + " (" + std::to_string(k) + ")";
    sheets.insert(std::find(sheets.begin(), sheets.end(), target.sheet), copy);
    state_->active_workbook = target.wb;
    state_->active_chart = copy;
  }
  void SetName(const std::string &name) override {
    state_->Record(path_ + ".Name = " + name);
    sheet_->name = name;
  }
  void Activate() override {
    state_->Record(path_ + ".Activate");
    state_->active_chart = sheet_;
  }
  void SetSourceData(Range &source, XlRowCol plot_by) override {
    state_->Record(path_ + ".SetSourceData(Source:=" + AsFake(source).path +
                   ", PlotBy:=" + Describe(Value(std::int32_t{plot_by})) + ")");
    sheet_->source = AsFake(source).Target();
    sheet_->series_count = 1;
  }
  std::unique_ptr<SeriesCollection> GetSeriesCollection() override {
    state_->Record(path_ + ".SeriesCollection");
    return std::make_unique<FakeSeriesCollection>(state_, sheet_, path_ + ".SeriesCollection");
  }
  void ChartWizard(ChartWizardArgument argument, const Value &value) override {
    state_->Record(path_ + ".ChartWizard(" + ChartWizardArgumentName(argument) +
                   ":=" + Describe(value) + ")");
    sheet_->settings[ChartWizardArgumentName(argument)] = Describe(value);
  }
  std::unique_ptr<Axis> Axes(XlAxisType type, XlAxisGroup group, std::int32_t locale) override {
    std::string p = path_ + ".Axes(" + std::to_string(type) + ", " + std::to_string(group) + ", " +
                    std::to_string(locale) + ")";
    state_->Record(p);
    return std::make_unique<FakeAxis>(state_, sheet_, type, p);
  }
  std::string Name() override {
    state_->Record(path_ + ".Name -> " + sheet_->name);
    return sheet_->name;
  }
  void ExportPicture(const std::string &path, PictureFormat format) override {
    state_->Record(path_ + ".Export(" + path + ", " + PictureFilterName(format) + ")");
  }

private:
  State state_;
  std::shared_ptr<FakeSheet> sheet_;
  std::string path_;
};

class FakeWorkbookHandle : public Workbook {
public:
  FakeWorkbookHandle(State state, std::shared_ptr<FakeWorkbook> wb, std::string path)
      : state_(std::move(state)), wb_(std::move(wb)), path_(std::move(path)) {}
  std::int32_t WorksheetCount() override {
    auto n = static_cast<std::int32_t>(wb_->Worksheets().size());
    state_->Record(path_ + ".Worksheets.Count -> " + std::to_string(n));
    return n;
  }
  std::string WorksheetName(std::int32_t index) override {
    auto sheets = wb_->Worksheets();
    std::string p = path_ + ".Worksheets(" + std::to_string(index) + ").Name";
    if (index < 1 || index > static_cast<std::int32_t>(sheets.size())) {
      state_->Record(p);
      throw AutomationError(p, "下标越界");
    }
    state_->Record(p + " -> " + sheets[index - 1]->name);
    return sheets[index - 1]->name;
  }
  std::int32_t ChartCount() override {
    auto n = static_cast<std::int32_t>(wb_->Charts().size());
    state_->Record(path_ + ".Charts.Count -> " + std::to_string(n));
    return n;
  }
  std::unique_ptr<Sheet> SheetByName(const std::string &name) override {
    std::string p = path_ + ".Sheets(" + name + ")";
    state_->Record(p);
    for (const auto &s : wb_->sheets)
      if (s->name == name) return std::make_unique<FakeSheetHandle>(state_, wb_, s, p);
    throw AutomationError(p, "下标越界");
  }
  std::unique_ptr<Chart> ChartAt(std::int32_t index) override {
    std::string p = path_ + ".Charts(" + std::to_string(index) + ")";
    state_->Record(p);
    auto charts = wb_->Charts();
    if (index < 1 || index > static_cast<std::int32_t>(charts.size()))
      throw AutomationError(p, "下标越界");
    return std::make_unique<FakeChart>(state_, charts[index - 1], p);
  }
  void ExportChartSheetsAsPdf(const std::string &path) override {
    state_->Record(path_ + ".ExportChartSheetsAsPdf(" + path + ")");
  }

private:
  State state_;
  std::shared_ptr<FakeWorkbook> wb_;
  std::string path_;
};

class FakeWorksheetFunction : public WorksheetFunction {
public:
  explicit FakeWorksheetFunction(State state) : state_(std::move(state)) {}
  double Max(Range &range) override { return Extreme("Max", range, true); }
  double Min(Range &range) override { return Extreme("Min", range, false); }
  double Count(Range &range) override {
    auto &r = AsFake(range);
    const auto it = state_->excel->counts.find(r.sheet);
    const double n = it == state_->excel->counts.end() ? 99 : it->second;
    state_->Record("Application.WorksheetFunction.Count(" + r.path + ") -> " +
                   FormatGeneralNumber(n));
    return n;
  }

private:
  double Extreme(const std::string &member, Range &range, bool maximum) {
    auto &r = AsFake(range);
    auto it = state_->excel->extremes.find(r.sheet);
    double v = 0;
    if (it != state_->excel->extremes.end()) v = maximum ? it->second.first : it->second.second;
    state_->Record("Application.WorksheetFunction." + member + "(" + r.path + ") -> " +
                   FormatGeneralNumber(v));
    return v;
  }
  State state_;
};

class FakeContext : public ApplicationContext {
public:
  explicit FakeContext(State state) : state_(std::move(state)) {}
  std::unique_ptr<Workbook> ActiveWorkbook() override {
    if (!state_->active_workbook) throw AutomationError("ActiveWorkbook", "没有活动工作簿");
    return std::make_unique<FakeWorkbookHandle>(state_, state_->active_workbook, "ActiveWorkbook");
  }
  std::unique_ptr<Chart> ActiveChart() override {
    if (!state_->active_chart) throw AutomationError("ActiveChart", "没有活动图表");
    return std::make_unique<FakeChart>(state_, state_->active_chart, "ActiveChart");
  }
  std::unique_ptr<WorksheetFunction> GetWorksheetFunction() override {
    return std::make_unique<FakeWorksheetFunction>(state_);
  }

private:
  State state_;
};

class FakeApplication : public Application {
public:
  explicit FakeApplication(State state) : state_(std::move(state)) {}
  void SetVisible(bool visible) override {
    state_->Record(std::string("Application.Visible = ") + Describe(Value(visible)));
  }
  void SetDisplayAlerts(bool display) override {
    state_->Record(std::string("Application.DisplayAlerts = ") + Describe(Value(display)));
  }
  std::unique_ptr<Workbook> OpenWorkbook(const std::string &path) override {
    state_->Record("Application.Workbooks.Open(" + path + ")");
    auto it = state_->excel->files.find(path);
    if (it == state_->excel->files.end())
      throw AutomationError("Workbooks.Open", "找不到文件 " + path);
    // A fresh copy: every run opens the file anew.
    auto wb = std::make_shared<FakeWorkbook>();
    wb->label = it->second.label;
    for (const auto &s : it->second.sheets)
      wb->sheets.push_back(std::make_shared<FakeSheet>(*s));
    state_->excel->open.push_back(wb);
    state_->active_workbook = wb;
    return std::make_unique<FakeWorkbookHandle>(state_, wb, wb->label);
  }
  std::unique_ptr<ApplicationContext> Context() override {
    return std::make_unique<FakeContext>(state_);
  }

private:
  State state_;
};

} // namespace

ApplicationFactory FakeExcel::Factory() {
  return [this]() -> std::unique_ptr<Application> {
    auto state = std::make_shared<AppState>();
    state->excel = this;
    ++applications_started;
    open.clear();
    log.push_back("CreateObject(Excel.Application)");
    if (!fail_at.empty() && std::string("CreateObject").rfind(fail_at, 0) == 0)
      throw AutomationError("CreateObject", "模拟的应用程序错误");
    return std::make_unique<FakeApplication>(state);
  };
}

} // namespace trevallo::testing
