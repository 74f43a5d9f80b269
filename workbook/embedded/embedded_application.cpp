#include "workbook/embedded/embedded_application.h"

#include <algorithm>
#include <stdexcept>

#include "workbook/chart/chart_source.h"
#include "workbook/embedded/chart_automation.h"
#include "workbook/embedded/range_statistics.h"
#include "workbook/embedded/sheet_cells.h"
#include "workbook/model/cell_reference.h"
#include "workbook/model/errors.h"
#include "workbook/model/sheet_name.h"
#include "workbook/open/open_workbook.h"
#include "workbook/text/file_path.h"

namespace trevallo::workbook {

// What one application holds: its open workbooks and what is active in it.
struct EngineState {
  bool visible = false;
  bool display_alerts = true;
  std::vector<std::shared_ptr<Document>> workbooks;
  std::shared_ptr<Document> active_workbook;
  std::shared_ptr<SheetEntry> active_chart;
  std::shared_ptr<Document> active_chart_workbook;
  // What the copies made so far do not carry over from their templates, each said once.
  std::vector<std::string> notes;
  SheetReadProgress reading_progress;
  // The worksheets whose formulas that gave no value inside a charted range were told.
  std::vector<const SheetEntry *> formula_problems_told;
};

namespace {

using trevallo::AutomationError;

// A sheet of a workbook of this application.
struct SheetHandle {
  std::shared_ptr<EngineState> state;
  std::shared_ptr<Document> document;
  std::shared_ptr<SheetEntry> sheet;
};

class EmbeddedRange : public trevallo::Range {
public:
  EmbeddedRange(SheetHandle owner, CellArea area) : owner_(std::move(owner)), area_(area) {}
  const SheetHandle &owner() const { return owner_; }
  const CellArea &area() const { return area_; }
  std::string Reference() const { return AbsoluteReference(owner_.sheet->name, area_); }

  // ---- For the characteristic-values sheet.
  std::vector<Value> ReadValues() override {
    return ReadCellValues(Cells("Range.Value2"), area_, "Range.Value2");
  }
  std::string NumberFormat() override {
    return CommonNumberFormat(*owner_.document, Cells("Range.NumberFormat"), area_);
  }
  void WriteValues(const std::vector<Value> &values, std::int32_t columns) override {
    WriteCellValues(Cells("Range.Value2"), area_, values,
                    columns > 0 ? static_cast<std::size_t>(columns) : 0, "Range.Value2");
  }
  void SetNumberFormat(const std::string &code) override {
    ChangeCellLooks(
        *owner_.document, Cells("Range.NumberFormat"), area_,
        [&](CellLook &look) { look.number_format = code == "General" ? "" : code; },
        "Range.NumberFormat");
  }
  void SetThinBorders() override {
    ChangeCellLooks(
        *owner_.document, Cells("Range.Borders"), area_,
        [](CellLook &look) {
          for (BorderSide *side :
               {&look.border.left, &look.border.right, &look.border.top, &look.border.bottom}) {
            *side = BorderSide{"thin", ""};
          }
        },
        "Range.Borders");
  }
  void SetColumnWidth(double width) override {
    workbook::SetColumnWidth(Cells("Range.ColumnWidth"), area_, width);
  }

private:
  Worksheet &Cells(const char *operation) {
    if (owner_.document->PositionOf(*owner_.sheet) < 0) {
      throw AutomationError(operation, "该区域所在的工作表已不存在");
    }
    return *owner_.sheet->worksheet(); // a range is only made of a worksheet
  }

  SheetHandle owner_;
  CellArea area_;
};

// The formula cells inside a charted range that gave no value, said once per worksheet: the chart
// shows no reading there.
void NoteFormulaProblems(EngineState &state, const SheetHandle &owner, const CellArea &area) {
  const Worksheet *sheet = owner.sheet->worksheet();
  if (!sheet || sheet->formula_problems.empty()) return;
  auto &told = state.formula_problems_told;
  if (std::find(told.begin(), told.end(), owner.sheet.get()) != told.end()) return;
  const std::uint32_t last_row = area.whole_columns ? kMaxRows - 1 : area.last_row;
  const std::uint32_t first_row = area.whole_columns ? 0 : area.first_row;
  constexpr std::size_t kNamed = 3;
  std::size_t count = 0;
  std::string cells;
  for (const FormulaProblem &problem : sheet->formula_problems) {
    if (problem.row < first_row || problem.row > last_row || problem.column < area.first_column ||
        problem.column > area.last_column) {
      continue;
    }
    if (count++ < kNamed) {
      cells += (cells.empty() ? "" : "、") + ColumnLetters(problem.column) +
               std::to_string(problem.row + 1) + "（" + problem.cause + "）";
    }
  }
  if (count == 0) return;
  told.push_back(owner.sheet.get());
  state.notes.push_back("注意：工作表“" + owner.sheet->name + "”中有 " + std::to_string(count) +
                        " 个公式无法计算，未作读数绘出：" + cells + (count > kNamed ? " 等" : ""));
}

const EmbeddedRange &OwnRange(trevallo::Range &range, const EngineState &state,
                              const std::string &operation) {
  const auto *own = dynamic_cast<const EmbeddedRange *>(&range);
  if (!own || own->owner().state.get() != &state) {
    throw AutomationError(operation, "该区域不属于本应用程序");
  }
  if (own->owner().document->PositionOf(*own->owner().sheet) < 0) {
    throw AutomationError(operation, "该区域所在的工作表已不存在");
  }
  return *own;
}

class EmbeddedSheet : public trevallo::Sheet {
public:
  explicit EmbeddedSheet(SheetHandle handle) : handle_(std::move(handle)) {}
  const SheetHandle &handle() const { return handle_; }

  std::unique_ptr<trevallo::Range> GetRange(const std::string &address) override {
    if (!handle_.sheet->worksheet()) {
      throw AutomationError("Sheet.Range", "工作表“" + handle_.sheet->name + "”不是数据工作表");
    }
    try {
      return std::make_unique<EmbeddedRange>(handle_, ParseA1Area(address));
    } catch (const std::invalid_argument &) {
      throw AutomationError("Sheet.Range", "无效的单元格地址“" + address + "”");
    }
  }

  std::int32_t LastUsedRow() override {
    const Worksheet *sheet = handle_.sheet->worksheet();
    if (!sheet) {
      throw AutomationError("Sheet.UsedRange", "工作表“" + handle_.sheet->name + "”不是数据工作表");
    }
    // The cells are sorted by row; an empty sheet's used range is A1.
    return sheet->cells.empty() ? 1 : static_cast<std::int32_t>(sheet->cells.back().row + 1);
  }

  void FreezeTopRows(std::int32_t rows) override {
    Worksheet *sheet = handle_.sheet->worksheet();
    if (!sheet || rows < 0) throw AutomationError("Window.FreezePanes", "无法冻结窗格");
    FrozenPane pane;
    pane.rows = pane.top_row = static_cast<std::uint32_t>(rows);
    sheet->look.pane = pane;
  }

private:
  SheetHandle handle_;
};

class EmbeddedAxis : public trevallo::Axis {
public:
  EmbeddedAxis(SheetHandle chart, XlAxisType type, XlAxisGroup group)
      : chart_(std::move(chart)), type_(type), group_(group) {}

  void SetProperty(AxisProperty property, const Value &value) override {
    chart_automation::SetAxisProperty(chart_.sheet->chart_sheet()->chart, type_, group_, property,
                                      value, chart_.document->dates);
  }
  void Select() override {} // the selection has no effect on the saved file
  std::int32_t ScaleType() override { return Base() ? xlScaleLogarithmic : xlScaleLinear; }
  // Excel keeps a base of 10 on a linear axis, for when it is made logarithmic.
  double LogBase() override { return Base().value_or(10); }

private:
  std::optional<double> Base() {
    return chart_automation::AxisLogBase(chart_.sheet->chart_sheet()->chart, type_, group_);
  }
  SheetHandle chart_;
  XlAxisType type_;
  XlAxisGroup group_;
};

class EmbeddedSeries : public trevallo::Series {
public:
  EmbeddedSeries(SheetHandle chart, std::size_t index) : chart_(std::move(chart)), index_(index) {}

  void SetXValues(trevallo::Range &range) override {
    const auto &own = OwnRange(range, *chart_.state, "Series.XValues");
    NoteFormulaProblems(*chart_.state, own.owner(), own.area());
    chart_automation::SetSeriesXValues(Part(), index_, own.Reference());
  }
  void SetValues(trevallo::Range &range) override {
    const auto &own = OwnRange(range, *chart_.state, "Series.Values");
    NoteFormulaProblems(*chart_.state, own.owner(), own.area());
    chart_automation::SetSeriesValues(Part(), index_, own.Reference());
  }
  void SetName(const Value &name) override {
    chart_automation::SetSeriesName(Part(), index_, name);
  }

private:
  ChartPart &Part() { return chart_.sheet->chart_sheet()->chart; }
  SheetHandle chart_;
  std::size_t index_;
};

class EmbeddedSeriesCollection : public trevallo::SeriesCollection {
public:
  explicit EmbeddedSeriesCollection(SheetHandle chart) : chart_(std::move(chart)) {}

  void NewSeries() override { chart_automation::NewSeries(chart_.sheet->chart_sheet()->chart); }
  std::unique_ptr<trevallo::Series> Item(std::int32_t index) override {
    const std::size_t count = chart_automation::SeriesCount(chart_.sheet->chart_sheet()->chart);
    if (index < 1 || static_cast<std::size_t>(index) > count) {
      throw AutomationError("SeriesCollection.Item", "图表中没有第 " + std::to_string(index) +
                                                         " 个系列（共 " + std::to_string(count) +
                                                         " 个）");
    }
    return std::make_unique<EmbeddedSeries>(chart_, static_cast<std::size_t>(index));
  }

private:
  SheetHandle chart_;
};

class EmbeddedChart : public trevallo::Chart {
public:
  explicit EmbeddedChart(SheetHandle handle) : handle_(std::move(handle)) {}

  void CopyBefore(trevallo::Sheet &before) override {
    auto *anchor = dynamic_cast<EmbeddedSheet *>(&before);
    if (!anchor || anchor->handle().state != handle_.state) {
      throw AutomationError("Chart.Copy", "目标工作表不属于本应用程序");
    }
    const SheetHandle &target = anchor->handle();
    const std::ptrdiff_t position = target.document->PositionOf(*target.sheet);
    if (position < 0) throw AutomationError("Chart.Copy", "目标工作表已不存在");
    // As Excel: a workbook whose structure is protected takes no new sheet.
    if (target.document->structure_locked) {
      throw AutomationError(
          "Chart.Copy", "工作簿 " +
                            std::filesystem::path(target.document->path).filename().string() +
                            " 的结构受保护，不能在其中添加图表工作表：请在 Excel 中撤销工作簿保护"
                            "（“审阅”→“保护工作簿”）后再绘图");
    }
    const ChartSheet *original = handle_.sheet->chart_sheet();
    if (!original) {
      const auto *opaque = std::get_if<OpaqueChartSheet>(&handle_.sheet->content);
      const std::string problem = opaque ? opaque->problem : "";
      throw AutomationError("Chart.Copy",
                            "图表工作表“" + handle_.sheet->name + "”" +
                                (problem.empty() ? "来自旧版文件或没有图表部件，暂不能复制"
                                                 : "不能复制：" + problem));
    }
    NoteCopy(*original);
    auto copy = std::make_shared<SheetEntry>();
    copy->content = *original;
    // The copy is a chart sheet of the data workbook's: what its template lacked is said once.
    copy->chart_sheet()->notes.clear();
    copy->chart_sheet()->embedded_in.clear();
    copy->name = CopiedSheetName(
        handle_.sheet->name, [&](const std::string &n) { return target.document->NameTaken(n); });
    target.document->InsertSheet(static_cast<std::size_t>(position), copy);
    // As in Excel, the workbook that receives the copy becomes active, with the copy active in it.
    handle_.state->active_workbook = target.document;
    handle_.state->active_chart = copy;
    handle_.state->active_chart_workbook = target.document;
  }

  void SetName(const std::string &name) override {
    if (auto problem = SheetNameProblem(name)) throw AutomationError("Chart.Name", *problem);
    if (handle_.document->NameTaken(name, handle_.sheet.get())) {
      throw AutomationError("Chart.Name",
                            "工作簿中已有名为“" + name + "”的工作表（名称不区分大小写）");
    }
    handle_.document->RenameSheet(handle_.sheet, name);
  }

  void Activate() override {
    handle_.state->active_workbook = handle_.document;
    handle_.state->active_chart = handle_.sheet;
    handle_.state->active_chart_workbook = handle_.document;
  }

  void SetSourceData(trevallo::Range &source, XlRowCol plot_by) override {
    const auto &range = OwnRange(source, *handle_.state, "Chart.SetSourceData");
    if (plot_by != xlColumns) throw AutomationError("Chart.SetSourceData", "只支持按列绘制系列");
    const CellArea &area = range.area();
    if (area.last_column != area.first_column + 1) {
      throw AutomationError("Chart.SetSourceData", "数据区域须为相邻的两列");
    }
    const SheetHandle &owner = range.owner();
    NoteFormulaProblems(*handle_.state, owner, area);
    chart_automation::SetSourceData(
        Part("Chart.SetSourceData"),
        chart::ExamineSource(owner.sheet->worksheet()->cells, owner.sheet->name, area));
  }

  std::unique_ptr<trevallo::SeriesCollection> GetSeriesCollection() override {
    Part("Chart.SeriesCollection");
    return std::make_unique<EmbeddedSeriesCollection>(handle_);
  }

  void ChartWizard(ChartWizardArgument argument, const Value &value) override {
    chart_automation::ChartWizard(Part("Chart.ChartWizard"), argument, value);
  }

  std::unique_ptr<trevallo::Axis> Axes(XlAxisType type, XlAxisGroup group, std::int32_t) override {
    // Texts are always read under English (United States); the locale changes nothing here.
    if (!chart_automation::HasAxis(Part("Chart.Axes"), type, group)) {
      throw AutomationError("Chart.Axes", std::string("图表“") + handle_.sheet->name + "”没有" +
                                              (type == xlCategory ? "分类（X）" : "数值（Y）") +
                                              "主坐标轴");
    }
    return std::make_unique<EmbeddedAxis>(handle_, type, group);
  }

  std::string Name() override { return handle_.sheet->name; }

  // This engine keeps charts as data and draws none: their pictures are the caller's to draw.
  void ExportPicture(const std::string &, PictureFormat) override {
    throw AutomationError("Chart.Export", "内置引擎不绘制图片");
  }

private:
  // The log's notes on what this copy's template gives: where the chart came from, what of it
  // is not carried over.
  void NoteCopy(const ChartSheet &source) {
    const std::string file = Utf8FromPath(PathFromUtf8(handle_.document->path).filename());
    std::vector<std::string> notes;
    if (!source.embedded_in.empty()) {
      notes.push_back("图表模版 " + file + " 中没有图表工作表，以工作表“" + source.embedded_in +
                      "”中的第一个嵌入图表为模版");
    }
    for (const std::string &note : source.notes)
      notes.push_back("图表模版 " + file + "：" + note);
    auto &all = handle_.state->notes;
    for (std::string &note : notes) {
      if (std::find(all.begin(), all.end(), note) == all.end()) all.push_back(std::move(note));
    }
  }

  ChartPart &Part(const char *operation) {
    ChartSheet *chart = handle_.sheet->chart_sheet();
    if (!chart) {
      throw AutomationError(operation, "图表工作表“" + handle_.sheet->name + "”没有可编辑的图表");
    }
    return chart->chart;
  }
  SheetHandle handle_;
};

class EmbeddedWorkbook : public trevallo::Workbook {
public:
  EmbeddedWorkbook(std::shared_ptr<EngineState> state, std::shared_ptr<Document> document)
      : state_(std::move(state)), document_(std::move(document)) {}

  std::int32_t WorksheetCount() override {
    return static_cast<std::int32_t>(document_->WorksheetCount());
  }
  std::string WorksheetName(std::int32_t index) override {
    auto sheet = index >= 1 ? document_->WorksheetAt(static_cast<std::size_t>(index - 1)) : nullptr;
    if (!sheet) {
      throw AutomationError("Worksheets.Item",
                            FileName() + " 中没有第 " + std::to_string(index) + " 张数据工作表");
    }
    return sheet->name;
  }
  std::int32_t ChartCount() override { return static_cast<std::int32_t>(document_->ChartCount()); }
  std::unique_ptr<trevallo::Sheet> SheetByName(const std::string &name) override {
    auto sheet = document_->SheetNamed(name);
    if (!sheet) {
      throw AutomationError("Sheets.Item", FileName() + " 中找不到工作表“" + name + "”");
    }
    return std::make_unique<EmbeddedSheet>(SheetHandle{state_, document_, sheet});
  }
  std::unique_ptr<trevallo::Chart> ChartAt(std::int32_t index) override {
    auto sheet = index >= 1 ? document_->ChartAt(static_cast<std::size_t>(index - 1)) : nullptr;
    // A workbook without chart sheets gives the first chart embedded in a worksheet instead, as
    // templates made by programs without chart sheets hold their chart.
    if (!sheet && index == 1 && document_->ChartCount() == 0) sheet = document_->embedded_chart;
    if (!sheet && document_->ChartCount() == 0) {
      throw AutomationError("Charts.Item", FileName() +
                                               " 中没有图表：既没有图表工作表，工作表中也没有嵌入"
                                               "的图表");
    }
    if (!sheet) {
      throw AutomationError("Charts.Item", FileName() + " 中没有第 " + std::to_string(index) +
                                               " 张图表工作表（共 " +
                                               std::to_string(document_->ChartCount()) + " 张）");
    }
    return std::make_unique<EmbeddedChart>(SheetHandle{state_, document_, sheet});
  }

  // As Chart::ExportPicture: nothing is printed here.
  void ExportChartSheetsAsPdf(const std::string &) override {
    throw AutomationError("Workbook.ExportAsFixedFormat", "内置引擎不绘制 PDF");
  }
  // ---- For the characteristic-values sheet.
  std::unique_ptr<trevallo::Sheet> AddWorksheetAfterLast(const std::string &name) override {
    if (auto problem = SheetNameProblem(name)) throw AutomationError("Worksheet.Name", *problem);
    if (document_->NameTaken(name)) {
      throw AutomationError("Worksheet.Name",
                            "工作簿中已有名为“" + name + "”的工作表（名称不区分大小写）");
    }
    if (document_->structure_locked) {
      throw AutomationError("Worksheets.Add",
                            "工作簿 " + FileName() + " 的结构受保护，不能添加工作表");
    }
    auto sheet = std::make_shared<SheetEntry>();
    sheet->name = name;
    sheet->content = Worksheet{};
    document_->InsertSheet(document_->sheets.size(), sheet);
    return std::make_unique<EmbeddedSheet>(SheetHandle{state_, document_, sheet});
  }
  bool Date1904() override { return document_->dates == DateSystem::Date1904; }

  const std::shared_ptr<Document> &document() const { return document_; }

private:
  std::string FileName() const { return Utf8FromPath(PathFromUtf8(document_->path).filename()); }
  std::shared_ptr<EngineState> state_;
  std::shared_ptr<Document> document_;
};

class EmbeddedWorksheetFunction : public trevallo::WorksheetFunction {
public:
  explicit EmbeddedWorksheetFunction(std::shared_ptr<EngineState> state)
      : state_(std::move(state)) {}

  double Max(trevallo::Range &range) override { return Extreme(range, "Max"); }
  double Min(trevallo::Range &range) override { return Extreme(range, "Min"); }
  double Count(trevallo::Range &range) override {
    const auto &own = OwnRange(range, *state_, "WorksheetFunction.Count");
    return static_cast<double>(FindExtremes(*own.owner().sheet->worksheet(), own.area()).count);
  }

private:
  double Extreme(trevallo::Range &range, const std::string &function) {
    const std::string operation = "WorksheetFunction." + function;
    const auto &own = OwnRange(range, *state_, operation);
    const NumberExtremes found = FindExtremes(*own.owner().sheet->worksheet(), own.area());
    if (found.first_error) {
      // Excel's worksheet functions fail on an error value in the range, and so does this one.
      const Cell &cell = *found.first_error;
      const std::string column = ColumnLetters(cell.column);
      throw AutomationError(operation, "工作表“" + own.owner().sheet->name + "”的单元格 " + column +
                                           std::to_string(cell.row + 1) + " 含错误值 " +
                                           CellErrorText(std::get<CellError>(cell.value)) +
                                           "，无法求出 Y 值的" +
                                           (function == "Max" ? "最大值" : "最小值") + "：请清除 " +
                                           column + " 列中的错误值或换成数值后再绘图");
    }
    if (found.count == 0) return 0;
    return function == "Max" ? found.maximum : found.minimum;
  }
  std::shared_ptr<EngineState> state_;
};

class EmbeddedContext : public trevallo::ApplicationContext {
public:
  explicit EmbeddedContext(std::shared_ptr<EngineState> state) : state_(std::move(state)) {}

  std::unique_ptr<trevallo::Workbook> ActiveWorkbook() override {
    if (!state_->active_workbook)
      throw AutomationError("Application.ActiveWorkbook", "没有活动工作簿");
    return std::make_unique<EmbeddedWorkbook>(state_, state_->active_workbook);
  }
  std::unique_ptr<trevallo::Chart> ActiveChart() override {
    if (!state_->active_chart || state_->active_chart_workbook != state_->active_workbook) {
      throw AutomationError("Application.ActiveChart", "没有活动图表");
    }
    return std::make_unique<EmbeddedChart>(
        SheetHandle{state_, state_->active_chart_workbook, state_->active_chart});
  }
  std::unique_ptr<trevallo::WorksheetFunction> GetWorksheetFunction() override {
    return std::make_unique<EmbeddedWorksheetFunction>(state_);
  }

private:
  std::shared_ptr<EngineState> state_;
};

} // namespace

EmbeddedApplication::EmbeddedApplication() : state_(std::make_shared<EngineState>()) {}
EmbeddedApplication::EmbeddedApplication(std::shared_ptr<EngineState> state)
    : state_(state ? std::move(state) : std::make_shared<EngineState>()) {}
EmbeddedApplication::~EmbeddedApplication() = default;

void EmbeddedApplication::SetVisible(bool visible) { state_->visible = visible; }
void EmbeddedApplication::SetDisplayAlerts(bool display) { state_->display_alerts = display; }
bool EmbeddedApplication::visible() const { return state_->visible; }
bool EmbeddedApplication::display_alerts() const { return state_->display_alerts; }

std::unique_ptr<trevallo::Workbook> EmbeddedApplication::OpenWorkbook(const std::string &path) {
  std::shared_ptr<Document> document;
  try {
    document = std::make_shared<Document>(OpenWorkbookFile(path, state_->reading_progress));
  } catch (const FileFormatError &e) {
    throw AutomationError("Workbooks.Open", e.what());
  } catch (const std::bad_alloc &) {
    throw AutomationError("Workbooks.Open", "内存不足，无法打开 " + path);
  }
  state_->workbooks.push_back(document);
  state_->active_workbook = document;
  // The opened workbook shows its first sheet.
  if (!document->sheets.empty() && document->sheets.front()->kind() == SheetKind::Chart) {
    state_->active_chart = document->sheets.front();
    state_->active_chart_workbook = document;
  }
  return std::make_unique<EmbeddedWorkbook>(state_, document);
}

std::unique_ptr<trevallo::ApplicationContext> EmbeddedApplication::Context() {
  return std::make_unique<EmbeddedContext>(state_);
}

std::optional<ResultWorkbook> EmbeddedApplication::ActiveWorkbook() const {
  if (!state_->active_workbook) return std::nullopt;
  return ResultWorkbook(state_->active_workbook);
}

std::vector<ResultWorkbook> EmbeddedApplication::Workbooks() const {
  return std::vector<ResultWorkbook>(state_->workbooks.begin(), state_->workbooks.end());
}

std::vector<std::string> EmbeddedApplication::Notes() const { return state_->notes; }

void EmbeddedApplication::SetReadingProgress(SheetReadProgress progress) {
  state_->reading_progress = std::move(progress);
}

trevallo::ApplicationFactory EmbeddedApplication::Factory() const {
  return [state = state_]() -> std::unique_ptr<trevallo::Application> {
    return std::make_unique<EmbeddedApplication>(state);
  };
}

ResultWorkbook EmbeddedApplication::ResultOf(const trevallo::Workbook &workbook) {
  const auto *own = dynamic_cast<const EmbeddedWorkbook *>(&workbook);
  if (!own) throw std::invalid_argument("not a workbook of the embedded engine");
  return ResultWorkbook(own->document());
}

} // namespace trevallo::workbook
