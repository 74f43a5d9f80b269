#include "chart_outputs.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <system_error>
#include <thread>

#include "base/system_reason.h"
#include "render/chart_painter.h"
#include "render/chart_report_writer.h"
#include "render/result/chart_drawing_from_result.h"
#include "word_report.h"

namespace trevallo::app {

namespace {

// Calls `job(i)` for every i below `count`, several at a time on all cores; then throws what the
// smallest i that failed threw, as a loop in order would have.
void OnAllCores(std::size_t count, const std::function<void(std::size_t)> &job) {
  std::vector<std::exception_ptr> failures(count);
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < count; i = next++) {
      try {
        job(i);
      } catch (...) {
        failures[i] = std::current_exception();
      }
    }
  };
  const std::size_t threads =
      std::min<std::size_t>(count, std::max(1u, std::thread::hardware_concurrency()));
  {
    std::vector<std::jthread> pool;
    for (std::size_t t = 1; t < threads; ++t)
      pool.emplace_back(work);
    work();
  } // joined
  for (const std::exception_ptr &failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

// The PDF report's pages: the Word report's cover and tables, as plain texts.
render::ReportPages PdfPagesOf(const ReportCover &cover, const std::vector<PointTable> &points) {
  const workbook::WordReport word = WordReportOf(cover, {}, points);
  render::ReportPages pages;
  pages.cover_title = word.cover.title;
  pages.cover_facts = word.cover.facts;
  pages.cover_people = word.cover.people;
  pages.figures_heading = word.figures_heading;
  pages.tables_heading = word.tables_heading;
  for (const workbook::WordTable &table : word.tables) {
    render::ReportTable &printed = pages.tables.emplace_back();
    printed.title = table.title;
    printed.heads = table.heads;
    for (const workbook::WordTableRow &row : table.rows) {
      render::ReportRow &line = printed.rows.emplace_back();
      line.label = row.label;
      line.note = row.note;
      for (const workbook::WordTableCell &cell : row.cells)
        line.cells.push_back({cell.text, cell.number});
    }
  }
  return pages;
}

// The charts' captions, numbered on as the Word report numbers them.
void Caption(std::vector<render::ReportChart> &charts) {
  int previous = 0;
  for (render::ReportChart &chart : charts) {
    const std::string &title = chart.chart.title.text;
    const FigureCaption caption =
        CaptionOfTitle(title.empty() ? chart.sheet_name : title, previous);
    previous = caption.number;
    chart.caption = caption.before + std::to_string(caption.number) + caption.after;
  }
}

} // namespace

StagedOutputs StageChartOutputs(const workbook::ResultWorkbook &result,
                                const std::vector<PointCharacteristics> &characteristics,
                                const RenderOptions &options, render::StagedFiles &staged) {
  std::map<std::string, std::vector<std::string>> not_drawn; // by sheet, once per chart
  std::vector<std::string> order;
  auto note = [&](const std::string &sheet, const std::vector<std::string> &missing) {
    if (missing.empty() || not_drawn.count(sheet)) return;
    not_drawn[sheet] = missing;
    order.push_back(sheet);
  };
  const std::vector<std::string> sheets = render::ChartSheetNames(result);
  // The result is only read here: its charts are described side by side.
  std::vector<render::ReportChart> charts(sheets.size());
  OnAllCores(sheets.size(), [&](std::size_t i) {
    charts[i] = {sheets[i], render::ChartDrawingFromResult(result, sheets[i]), {}};
  });

  if (!options.images_folder.empty()) {
    std::error_code error;
    std::filesystem::create_directories(options.images_folder, error);
    if (error) {
      throw render::OutputError(options.images_folder, "无法建立图片文件夹 " +
                                                           options.images_folder + "：" +
                                                           SystemReason(error));
    }
    // The files are staged in order and drawn side by side; the error thrown is the one a loop
    // staging and drawing each in turn would have met first.
    std::vector<render::ImageJob> jobs;
    std::exception_ptr staging_failure;
    for (const render::ReportChart &chart : charts) {
      const std::string path = (std::filesystem::path(options.images_folder) /
                                ImageFileName(chart.sheet_name, options.image_format))
                                   .string();
      try {
        jobs.push_back({&chart.chart, staged.Stage(path)});
      } catch (const render::OutputError &) {
        staging_failure = std::current_exception();
        break;
      }
    }
    const auto missing = render::WriteChartImages(jobs, options.image_format, options.image_size);
    if (staging_failure) std::rethrow_exception(staging_failure);
    for (std::size_t i = 0; i < missing.size(); ++i)
      note(charts[i].sheet_name, missing[i]);
  }
  StagedOutputs outputs;
  if (!options.report.empty()) {
    // A chart's table is its worksheet's, found by the name its values refer to.
    std::map<std::string, const PointCharacteristics *> by_sheet;
    for (const PointCharacteristics &point : characteristics)
      by_sheet.emplace(point.sheet, &point);
    std::vector<std::string> shown(sheets.size());
    OnAllCores(sheets.size(), [&](std::size_t i) {
      shown[i] = render::PointReadingsFromResult(result, sheets[i]).point;
    });
    std::vector<PointTable> points;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
      const auto found = by_sheet.find(shown[i]);
      if (found != by_sheet.end())
        points.push_back({*found->second, charts[i].chart.y_axis.title.text});
    }
    std::string temporary;
    try {
      temporary = staged.Stage(options.report);
      std::vector<render::ChartNotDrawn> missing;
      if (options.WordReport()) {
        missing = WriteWordChartReport(charts, points, options.cover, temporary, options.report);
      } else {
        Caption(charts);
        try {
          missing = render::WriteChartReport(charts, PdfPagesOf(options.cover, points), temporary);
        } catch (const render::OutputError &e) {
          throw render::OutputError(options.report,
                                    "无法写入报告 " + options.report +
                                        (e.cause().empty() ? "" : "：" + e.cause()),
                                    e.cause());
        }
      }
      for (const auto &chart : missing)
        note(chart.sheet_name, chart.not_drawn);
    } catch (const render::OutputError &e) {
      if (!temporary.empty()) staged.Unstage(temporary);
      outputs.report_failure = e.what();
    }
  }
  for (const std::string &sheet : order)
    outputs.warnings.push_back(render::NotDrawnWarning(sheet, not_drawn[sheet]));
  return outputs;
}

} // namespace trevallo::app
