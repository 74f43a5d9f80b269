#include "batch_run.h"

#include <vector>

#include "axis_configuration.h"
#include "start_number.h"
#include "title_pattern.h"
#include "unit_code.h"

namespace trevallo {

const char *RunStepDescription(RunStep step) {
  switch (step) {
  case RunStep::StartApplication: return "启动电子表格程序";
  case RunStep::OpenDataWorkbook: return "打开数据文件";
  case RunStep::ListWorksheets: return "读取工作表名称";
  case RunStep::OpenTemplate: return "打开图表模版";
  case RunStep::CopyChart: return "复制图表模版";
  case RunStep::RenameChart: return "命名图表工作表";
  case RunStep::ReadSettings: return "读取绘图参数";
  case RunStep::BindData: return "绑定数据";
  case RunStep::SetTitles: return "设置标题";
  case RunStep::CategoryAxis: return "设置X轴";
  case RunStep::ValueAxis: return "设置Y轴";
  }
  return "?";
}

namespace {

std::string DescribeFailure(RunStep step, const std::string &worksheet, const std::string &detail) {
  std::string text = std::string("绘图在“") + RunStepDescription(step) + "”一步失败";
  if (!worksheet.empty()) text += "（工作表 " + worksheet + "）";
  return text + "：" + detail;
}

// Runs one step; any failure inside it becomes a BatchRunError naming the step and worksheet.
template <class Body> auto Step(RunStep step, const std::string &worksheet, Body &&body) {
  try {
    return body();
  } catch (const BatchNotice &) {
    throw;
  } catch (const RunStopped &) {
    throw;
  } catch (const std::exception &e) {
    throw BatchRunError(step, worksheet, e.what(), std::current_exception());
  }
}

// The list holds the worksheets the run found at its start; one added in the open application
// while the run works has no entry.
const std::string &NameAt(const std::vector<std::string> &names, std::int32_t i, RunStep step) {
  if (i < 1 || i >= static_cast<std::int32_t>(names.size())) {
    throw BatchRunError(step, "", "数据文件的工作表数目在绘图过程中发生了变化");
  }
  return names[i];
}

// Sheet names hold at most 31 UTF-16 units; the copy of a worksheet's chart is named after it with
// "图" appended, so a worksheet name of more than 30 leaves it no room.
constexpr std::size_t kMaxSheetName = 31;
constexpr const char *kChartSuffix = "图";

std::size_t Utf16Length(const std::string &text) {
  std::size_t units = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1; // a lead byte; 4 bytes: a pair
  }
  return units;
}

void NameChartCopy(Chart &copy, const std::string &worksheet) {
  try {
    copy.SetName(worksheet + kChartSuffix);
  } catch (const AutomationError &e) {
    if (Utf16Length(worksheet) + Utf16Length(kChartSuffix) <= kMaxSheetName) throw;
    throw AutomationError(e.operation(),
                          e.message() +
                              "。工作表名称最多 31 个字符，图表工作表的名称是数据工作表"
                              "的名称加上“图”，所以数据工作表的名称不能超过 30 "
                              "个字符：请把工作表“" +
                              worksheet + "”的名称缩短后再绘图");
  }
}

std::int32_t LastChartRow(std::int32_t last_used_row) {
  return last_used_row > kLastFixedRow ? last_used_row : kLastFixedRow;
}

// What the chart of a worksheet cannot show, and where it reaches beyond the fixed range.
void RemarkOnReadings(const RemarkSink &remark, const std::string &worksheet,
                      std::int32_t last_used_row, double numbers) {
  if (!remark) return;
  using Kind = WorksheetRemark::Kind;
  const std::string sheet = "工作表“" + worksheet + "”";
  if (last_used_row <= 1) {
    remark({Kind::Warning, worksheet, sheet + "中没有读数：它的图表是空的"});
  } else if (numbers == 0) {
    remark({Kind::Warning, worksheet,
            sheet + "的 B 列没有数值读数：它的图表是空的（请检查读数是否以文本存储）"});
  }
  if (last_used_row > kLastFixedRow) {
    const std::string row = std::to_string(last_used_row);
    remark({Kind::Note, worksheet,
            sheet + "的读数超过第 " + std::to_string(kLastFixedRow) + " 行：图表的数据区域延至第 " +
                row + " 行（A2:A" + row + "、B2:B" + row + "）"});
  }
}

} // namespace

std::string XValuesAddress(std::int32_t last_used_row) {
  return "A2:A" + std::to_string(LastChartRow(last_used_row));
}

std::string YValuesAddress(std::int32_t last_used_row) {
  return "B2:B" + std::to_string(LastChartRow(last_used_row));
}

BatchRunError::BatchRunError(RunStep step, std::string worksheet, std::string detail,
                             std::exception_ptr original)
    : Error(DescribeFailure(step, worksheet, detail), RunStepDescription(step),
            Place{{}, {}, worksheet, {}}, detail), // copies: the message is made of them too
      run_step_(step), original_(std::move(original)) {}

std::string UserMessage(const BatchRunError &e) {
  if (e.original()) {
    try {
      std::rethrow_exception(e.original());
    } catch (const AutomationError &cause) {
      return DescribeFailure(e.run_step(), e.worksheet(), cause.message());
    } catch (...) {
    }
  }
  return e.what();
}

// Excel parity rests on this call-for-call sequence (ChartAt, SheetByName anew each time): keep it.
std::string RunBatch(const SourcePaths &paths, ChartRunFields &fields,
                     const ApplicationFactory &start_application, const RunProgress &progress,
                     std::unique_ptr<Workbook> *data_workbook) {
  RunHooks hooks;
  hooks.progress = progress;
  return RunBatchWith(paths, fields, start_application, hooks, data_workbook);
}

std::string RunBatchWith(const SourcePaths &paths, ChartRunFields &fields,
                         const ApplicationFactory &start_application, const RunHooks &hooks,
                         std::unique_ptr<Workbook> *data_workbook) {
  if (paths.data_workbook_path.empty()) throw BatchNotice(kNoDataFileNotice);
  const auto stop_if_asked = [&hooks] {
    if (hooks.stop && hooks.stop->load()) throw RunStopped();
  };

  // Held to the end of the run: dropping them releases the application's objects, never Excel.
  std::unique_ptr<Application> application;
  std::unique_ptr<ApplicationContext> context;
  Step(RunStep::StartApplication, "", [&] {
    application = start_application();
    application->SetVisible(true);
    application->SetDisplayAlerts(false);
    context = application->Context();
  });

  stop_if_asked();
  if (hooks.reading) hooks.reading();
  std::unique_ptr<Workbook> data = Step(RunStep::OpenDataWorkbook, "", [&] {
    auto workbook = application->OpenWorkbook(paths.data_workbook_path);
    // The copies are addressed by their position among the chart sheets, so chart sheets of the
    // data workbook's own would be renamed and rebound.
    if (workbook->ChartCount() != 0) throw BatchNotice(kDataHasChartsNotice);
    return workbook;
  });
  if (hooks.read) hooks.read();

  // names[k] is the k-th worksheet's name; names[0] stays empty.
  std::vector<std::string> names(1);
  Step(RunStep::ListWorksheets, "", [&] {
    const std::int32_t n = data->WorksheetCount();
    std::int32_t k = 1;
    for (std::int32_t i = 1; i <= n; ++i) {
      names.resize(k + 1);
      names[k] = data->WorksheetName(k);
      ++k;
    }
  });

  stop_if_asked();
  std::unique_ptr<Workbook> templ = Step(
      RunStep::OpenTemplate, "", [&] { return application->OpenWorkbook(paths.template_path); });

  const std::int32_t clone_count =
      Step(RunStep::CopyChart, "", [&] { return data->WorksheetCount(); });
  for (std::int32_t i = 1; i <= clone_count; ++i) {
    stop_if_asked();
    const std::string &name = NameAt(names, i, RunStep::CopyChart);
    Step(RunStep::CopyChart, name, [&] {
      auto before = data->SheetByName(name);
      templ->ChartAt(1)->CopyBefore(*before);
    });
    Step(RunStep::RenameChart, name,
         [&] { NameChartCopy(*context->ActiveWorkbook()->ChartAt(i), name); });
  }

  DateAxisSettings axis_settings;
  std::string title_pattern;
  int figure_number = 0;
  Step(RunStep::ReadSettings, "", [&] {
    title_pattern = fields.Read(ChartRunField::TitlePattern);
    figure_number = ParseStartNumber(fields.Read(ChartRunField::StartNumber));
    axis_settings.start_date = fields.Read(ChartRunField::StartDate);
    axis_settings.end_date = fields.Read(ChartRunField::EndDate);
    axis_settings.unit_code = UnitCode(fields.Read(ChartRunField::IntervalUnit));
    axis_settings.interval = fields.Read(ChartRunField::Interval);
  });

  const std::int32_t chart_count =
      Step(RunStep::BindData, "", [&] { return data->WorksheetCount(); });
  for (std::int32_t i = 1; i <= chart_count; ++i) {
    stop_if_asked();
    const std::string &name = NameAt(names, i, RunStep::BindData);
    std::unique_ptr<Range> y_range;
    Step(RunStep::BindData, name, [&] {
      context->ActiveWorkbook()->ChartAt(i)->Activate();
      auto source = context->ActiveWorkbook()->SheetByName(name)->GetRange("a:b");
      context->ActiveWorkbook()->ChartAt(i)->SetSourceData(*source, xlColumns);
      // Every reading is charted, however far down the worksheet it lies.
      const std::int32_t last_used_row =
          context->ActiveWorkbook()->SheetByName(name)->LastUsedRow();
      auto x_range =
          context->ActiveWorkbook()->SheetByName(name)->GetRange(XValuesAddress(last_used_row));
      y_range =
          context->ActiveWorkbook()->SheetByName(name)->GetRange(YValuesAddress(last_used_row));
      RemarkOnReadings(hooks.remark, name, last_used_row,
                       context->GetWorksheetFunction()->Count(*y_range));
      context->ActiveWorkbook()->ChartAt(i)->GetSeriesCollection()->NewSeries();
      auto series = context->ActiveWorkbook()->ChartAt(i)->GetSeriesCollection()->Item(1);
      series->SetXValues(*x_range);
      series->SetValues(*y_range);
      series->SetName(Value(fields.Read(ChartRunField::YAxisTitle)));
    });
    Step(RunStep::SetTitles, name, [&] {
      const std::string title = FormTitle(title_pattern, figure_number, name);
      context->ActiveChart()->ChartWizard(ChartWizardArgument::HasLegend, Value(false));
      context->ActiveChart()->ChartWizard(ChartWizardArgument::Title, Value(title));
      context->ActiveChart()->ChartWizard(ChartWizardArgument::ValueTitle,
                                          Value(fields.Read(ChartRunField::YAxisTitle)));
      context->ActiveChart()->ChartWizard(ChartWizardArgument::CategoryTitle,
                                          Value(fields.Read(ChartRunField::XAxisTitle)));
    });
    Step(RunStep::CategoryAxis, name, [&] { ConfigureCategoryAxis(*context, axis_settings); });
    Step(RunStep::ValueAxis, name, [&] { ConfigureValueAxis(*context, *y_range); });
    ++figure_number;
    if (hooks.progress) hooks.progress(i, chart_count);
  }
  if (data_workbook) *data_workbook = std::move(data);
  return kClosingLine;
}

} // namespace trevallo
