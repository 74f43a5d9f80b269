#include "render_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "command_line.h"

namespace trevallo::app {

namespace {

int WholeNumber(const std::string &text, int low, int high, const std::string &option) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    throw UsageError("选项 " + option + " 的取值应为 " + std::to_string(low) + " 到 " +
                     std::to_string(high) + " 之间的整数：" + text);
  }
  return value;
}

bool EndsWith(const std::string &path, const std::string &extension) {
  if (path.size() < extension.size()) return false;
  std::string end = path.substr(path.size() - extension.size());
  for (char &c : end)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == extension;
}

// The cover's options and the field of the cover each fills.
const std::vector<std::pair<std::string, std::string ReportCover::*>> &CoverOptions() {
  static const std::vector<std::pair<std::string, std::string ReportCover::*>> options = {
      {"--report-project", &ReportCover::project},   {"--report-dam", &ReportCover::dam},
      {"--report-item", &ReportCover::item},         {"--report-period", &ReportCover::period},
      {"--report-compiler", &ReportCover::compiler}, {"--report-checker", &ReportCover::checker},
      {"--report-reviewer", &ReportCover::reviewer}};
  return options;
}

} // namespace

bool RenderOptions::WordReport() const { return EndsWith(report, ".docx"); }

RenderOptions ExtractRenderOptions(std::vector<std::string> &arguments) {
  std::vector<std::string> names = {"--images", "--image-format", "--image-size", "--dpi",
                                    "--report"};
  for (const auto &[name, field] : CoverOptions())
    names.push_back(name);
  RenderOptions options;
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string &argument = arguments[i];
    std::string name = argument, value;
    bool has_value = false;
    if (const auto equals = argument.find('=');
        argument.rfind("--", 0) == 0 && equals != std::string::npos) {
      name = argument.substr(0, equals);
      value = argument.substr(equals + 1);
      has_value = true;
    }
    if (std::find(names.begin(), names.end(), name) == names.end()) {
      rest.push_back(argument);
      continue;
    }
    if (!has_value) {
      if (i + 1 >= arguments.size()) throw UsageError("选项 " + name + " 缺少取值");
      value = arguments[++i];
    }
    if (value.empty()) throw UsageError("选项 " + name + " 缺少取值");
    if (name == "--images") {
      options.images_folder = value;
    } else if (name == "--report") {
      if (!EndsWith(value, ".pdf") && !EndsWith(value, ".docx"))
        throw UsageError("报告文件应为 .pdf 或 .docx 文件：" + value);
      options.report = value;
    } else if (name.rfind("--report-", 0) == 0) {
      for (const auto &[option, field] : CoverOptions()) {
        if (option == name) options.cover.*field = value;
      }
    } else if (name == "--image-format") {
      if (value == "png")
        options.image_format = render::ImageFormat::Png;
      else if (value == "svg")
        options.image_format = render::ImageFormat::Svg;
      else
        throw UsageError("选项 --image-format 的取值应为 png 或 svg：" + value);
    } else if (name == "--image-size") {
      const auto x = value.find_first_of("xX");
      if (x == std::string::npos)
        throw UsageError("选项 --image-size 的取值应为 宽x高（像素）：" + value);
      options.image_size.width = WholeNumber(value.substr(0, x), 16, 20000, name);
      options.image_size.height = WholeNumber(value.substr(x + 1), 16, 20000, name);
    } else if (name == "--dpi") {
      options.image_size.dpi = WholeNumber(value, 24, 2400, name);
    }
  }
  if (options.report.empty()) {
    for (const auto &[option, field] : CoverOptions()) {
      if (!(options.cover.*field).empty())
        throw UsageError("选项 " + option + " 只用于报告的封面，应与 --report 一同给出");
    }
  }
  arguments = std::move(rest);
  return options;
}

std::string RenderUsageText() {
  const render::ImageSize d;
  return "图片与报告（在完整运行并保存结果后写出）：\n"
         "  --images 文件夹      每张图表工作表一张图片，以工作表命名\n"
         "  --image-format 格式  图片格式：png 或 svg（默认 png）\n"
         "  --image-size 宽x高   图片大小，像素（默认 " +
         std::to_string(d.width) + "x" + std::to_string(d.height) +
         "）\n"
         "  --dpi 数字           每英寸像素数，决定字号与线宽（默认 " +
         std::to_string(d.dpi) +
         "）\n"
         "  --report 文件.pdf    A4 横向的 PDF 报告：每页一张图表，最后是各测点的特征值统计表\n"
         "  --report 文件.docx   A4 的 Word "
         "报告：封面、图目录、每页一张图表及其图名、各测点的特征值表\n"
         "Word 报告的封面（可省略，留空待填）：\n"
         "  --report-project 文字   工程名称\n"
         "  --report-dam 文字       大坝\n"
         "  --report-item 文字      监测项目\n"
         "  --report-period 文字    整编时段\n"
         "  --report-compiler 姓名  编制\n"
         "  --report-checker 姓名   校核\n"
         "  --report-reviewer 姓名  审查\n";
}

} // namespace trevallo::app
