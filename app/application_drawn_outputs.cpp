#include "application_drawn_outputs.h"

#include <filesystem>
#include <system_error>

#include "base/file_path.h"
#include "base/system_reason.h"
#include "command_line.h"

namespace trevallo::app {

namespace {

std::size_t Utf16Length(const std::string &utf8) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if ((byte & 0xC0) == 0x80) continue; // a continuation byte
    units += byte >= 0xF0 ? 2 : 1;       // beyond the BMP: a surrogate pair
  }
  return units;
}

// A final name Windows refuses is told before the application is asked to draw anything.
void CheckName(const std::string &path, const std::string &kind) {
  const std::string name = Utf8FromPath(PathFromUtf8(path).filename());
  if (auto problem = WindowsFileNameProblem(name))
    throw render::OutputError(path, "无法写入" + kind + " " + path + "：" + *problem, *problem);
}

// The temporary name, longer than the final one, is what the application is given.
void CheckLength(const std::string &path, const std::string &temporary, const std::string &kind) {
  const std::size_t length = Utf16Length(temporary);
  if (length <= kLongestWindowsPath) return;
  const std::string cause = "路径过长（写入时的临时文件名共 " + std::to_string(length) +
                            " 个字符，Windows 程序只能用 " + std::to_string(kLongestWindowsPath) +
                            " 个以内）";
  throw render::OutputError(path, "无法写入" + kind + " " + path + "：" + cause, cause);
}

// Stages `path` and has `draw` write the temporary file; the application's failure becomes the
// file's.
template <class Draw>
void StageDrawn(render::StagedFiles &staged, const std::string &path, const std::string &kind,
                Draw draw) {
  const std::string temporary = StageWindowsFile(staged, path, kind);
  try {
    draw(temporary);
  } catch (const AutomationError &e) {
    throw render::OutputError(path, "Excel 未能写出" + kind + " " + path + "：" + e.message(),
                              e.message());
  }
}

} // namespace

void MakeImagesFolder(const std::string &folder) {
  std::error_code error;
  std::filesystem::create_directories(PathFromUtf8(folder), error);
  if (error)
    throw render::OutputError(folder, "无法建立图片文件夹 " + folder + "：" + SystemReason(error));
}

std::string StageWindowsFile(render::StagedFiles &staged, const std::string &path,
                             const std::string &kind) {
  CheckName(path, kind);
  const std::string temporary = staged.Stage(path);
  CheckLength(path, temporary, kind);
  return temporary;
}

void CheckApplicationDrawnOptions(const RenderOptions &options) {
  if (options.image_format != render::ImageFormat::Png)
    throw UsageError("在 Windows 上图片由 Microsoft Excel 绘制，只能是 png 格式");
  const render::ImageSize defaults;
  if (options.image_size.width != defaults.width || options.image_size.height != defaults.height ||
      options.image_size.dpi != defaults.dpi) {
    throw UsageError("在 Windows 上图片由 Microsoft Excel 按图表工作表的页面大小绘制，"
                     "不能指定 --image-size 或 --dpi");
  }
  // Excel prints the chart sheets as a PDF; the Word report is our own drawing's.
  if (options.WordReport())
    throw UsageError("在 Windows 上报告由 Microsoft Excel 打印，只能是 .pdf 文件：" +
                     options.report);
}

void StageApplicationDrawnOutputs(Workbook &data, const RenderOptions &options,
                                  render::StagedFiles &staged) {
  if (!options.images_folder.empty()) {
    MakeImagesFolder(options.images_folder);
    const std::int32_t count = data.ChartCount();
    for (std::int32_t i = 1; i <= count; ++i) {
      const std::unique_ptr<Chart> chart = data.ChartAt(i);
      const std::string path =
          Utf8FromPath(PathFromUtf8(options.images_folder) /
                       PathFromUtf8(ImageFileName(chart->Name(), render::ImageFormat::Png)));
      StageDrawn(staged, path, "图片", [&](const std::string &temporary) {
        chart->ExportPicture(temporary, PictureFormat::Png);
      });
    }
  }
  if (!options.report.empty()) {
    StageDrawn(staged, options.report, "报告",
               [&](const std::string &temporary) { data.ExportChartSheetsAsPdf(temporary); });
  }
}

std::string ApplicationDrawnUsageText() {
  return "图片与报告（在完整运行并保存结果后写出；报告由 Microsoft Excel 打印，须用 Excel "
         "引擎）：\n"
         "  --images 文件夹      每张图表工作表一张 PNG 图片，以工作表命名（Excel 引擎由 Excel "
         "绘制）\n"
         "  --image-format png   图片格式：只能是 png\n"
         "  --report 文件.pdf    全部图表工作表依次打印成的一个 PDF 文件\n";
}

} // namespace trevallo::app
