#include "chart_outputs.h"

#include <filesystem>
#include <map>
#include <system_error>

#include "base/system_reason.h"
#include "render/chart_painter.h"
#include "render/chart_report_writer.h"
#include "render/result/chart_drawing_from_result.h"

namespace trevallo::app {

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
    for (const render::ReportChart &chart : charts) {
      const std::string path = (std::filesystem::path(options.images_folder) /
                                ImageFileName(chart.sheet_name, options.image_format))
                                   .string();
      const std::string temporary = staged.Stage(path);
      note(chart.sheet_name, render::WriteChartImage(chart.chart, temporary, options.image_format,
                                                     options.image_size));
    }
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
