#include "embedded_drawn_pictures.h"

#include "application_drawn_outputs.h"
#include "base/error.h"
#include "base/file_path.h"
#include "image_file_name.h"
#include "render/gdiplus/gdiplus_chart_picture.h"
#include "render/not_drawn_warning.h"
#include "render/result/chart_drawing_from_result.h"

namespace trevallo::app {

std::vector<std::string> StageEmbeddedPictures(const workbook::ResultWorkbook &result,
                                               const RenderOptions &options,
                                               render::StagedFiles &staged) {
  MakeImagesFolder(options.images_folder);
  const render::gdiplus::PictureSize size{options.image_size.width, options.image_size.height,
                                          static_cast<double>(options.image_size.dpi)};
  std::vector<std::string> warnings;
  for (const std::string &sheet : render::ChartSheetNames(result)) {
    const std::string path =
        Utf8FromPath(PathFromUtf8(options.images_folder) /
                     PathFromUtf8(ImageFileName(sheet, render::ImageFormat::Png)));
    const std::string temporary = StageWindowsFile(staged, path, "图片");
    std::vector<std::string> not_drawn;
    try {
      not_drawn = render::gdiplus::WriteChartPng(render::ChartDrawingFromResult(result, sheet),
                                                 size, PathFromUtf8(temporary));
    } catch (const Error &e) {
      throw render::OutputError(path, "无法写入图片 " + path + "：" + e.cause(), e.cause());
    }
    const std::string warning = render::NotDrawnWarning(sheet, not_drawn);
    if (!warning.empty()) warnings.push_back(warning);
  }
  return warnings;
}

} // namespace trevallo::app
