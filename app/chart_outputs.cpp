#include "chart_outputs.h"

#include <exception>
#include <filesystem>
#include <map>
#include <system_error>

#include "base/system_reason.h"
#include "render/chart_painter.h"
#include "render/chart_report_writer.h"
#include "render/result/chart_drawing_from_result.h"

namespace trevallo::app {

std::string ImageFileName(const std::string &sheet_name, render::ImageFormat format) {
  std::string name = sheet_name;
  for (char &c : name) {
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) c = '_';
  }
  if (name.empty() || name[0] == '.') name.insert(name.begin(), '_'); // never "..", never hidden
  return name + (format == render::ImageFormat::Svg   ? ".svg"
                 : format == render::ImageFormat::Pdf ? ".pdf"
                                                      : ".png");
}

std::vector<std::string> StageChartOutputs(const workbook::ResultWorkbook &result,
                                           const RenderOptions &options,
                                           render::StagedFiles &staged) {
  std::map<std::string, std::vector<std::string>> not_drawn; // by sheet, once per chart
  std::vector<std::string> order;
  auto note = [&](const std::string &sheet, const std::vector<std::string> &missing) {
    if (missing.empty() || not_drawn.count(sheet)) return;
    not_drawn[sheet] = missing;
    order.push_back(sheet);
  };
  const std::vector<std::string> sheets = render::ChartSheetNames(result);
  std::vector<render::ReportChart> charts;
  for (const std::string &sheet : sheets)
    charts.push_back({sheet, render::ChartDrawingFromResult(result, sheet)});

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
  if (!options.report.empty()) {
    std::vector<render::CharacteristicValues> points;
    for (const std::string &sheet : sheets) {
      const render::PointReadings readings = render::PointReadingsFromResult(result, sheet);
      if (readings.point.empty()) continue;
      points.push_back(render::ComputeCharacteristicValues(readings.point, readings.readings));
    }
    const std::string temporary = staged.Stage(options.report);
    for (const auto &missing : render::WriteChartReport(charts, points, temporary))
      note(missing.sheet_name, missing.not_drawn);
  }
  std::vector<std::string> warnings;
  for (const std::string &sheet : order)
    warnings.push_back(render::NotDrawnWarning(sheet, not_drawn[sheet]));
  return warnings;
}

} // namespace trevallo::app
