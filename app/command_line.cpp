#include "command_line.h"

#include <map>

#include "setting_check.h"

namespace trevallo::app {

namespace {

struct OptionTarget {
  std::string BatchOptions::*text = nullptr;
  std::string SourcePaths::*path = nullptr;
  std::string ChartRunSettings::*setting = nullptr;
};

const std::map<std::string, OptionTarget> &Options() {
  static const std::map<std::string, OptionTarget> options = {
      {"--template", {nullptr, &SourcePaths::template_path, nullptr}},
      {"--data", {nullptr, &SourcePaths::data_workbook_path, nullptr}},
      {"--output", {&BatchOptions::output, nullptr, nullptr}},
      {"--title", {nullptr, nullptr, &ChartRunSettings::title_pattern}},
      {"--start-number", {nullptr, nullptr, &ChartRunSettings::start_number}},
      {"--start-date", {nullptr, nullptr, &ChartRunSettings::start_date}},
      {"--end-date", {nullptr, nullptr, &ChartRunSettings::end_date}},
      {"--interval", {nullptr, nullptr, &ChartRunSettings::interval}},
      {"--unit", {nullptr, nullptr, &ChartRunSettings::interval_unit}},
      {"--x-title", {nullptr, nullptr, &ChartRunSettings::x_axis_title}},
      {"--y-title", {nullptr, nullptr, &ChartRunSettings::y_axis_title}},
  };
  return options;
}

EngineChoice EngineFromName(const std::string &name) {
  if (name == "auto") return EngineChoice::Auto;
  if (name == "excel") return EngineChoice::Excel;
  if (name == "embedded") return EngineChoice::Embedded;
  throw UsageError("未知的引擎：" + name + "（可选 excel、embedded、auto）");
}

} // namespace

BatchOptions ParseBatchOptions(const std::vector<std::string> &arguments) {
  BatchOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string &argument = arguments[i];
    if (argument == "--help" || argument == "-h") {
      options.help = true;
      return options;
    }
    if (argument == "--stats-sheet") { // a switch: it takes no value
      options.stats_sheet = true;
      continue;
    }
    std::string name = argument, value;
    bool has_value = false;
    if (const auto equals = argument.find('=');
        argument.rfind("--", 0) == 0 && equals != std::string::npos) {
      name = argument.substr(0, equals);
      value = argument.substr(equals + 1);
      has_value = true;
    }
    auto it = Options().find(name);
    if (it == Options().end() && name != "--engine") throw UsageError("未知的选项：" + argument);
    if (!has_value) {
      if (i + 1 >= arguments.size()) throw UsageError("选项 " + name + " 缺少取值");
      value = arguments[++i];
    }
    if (name == "--engine") {
      options.engine = EngineFromName(value);
      continue;
    }
    const OptionTarget &target = it->second;
    if (target.text) options.*target.text = value;
    if (target.path) options.paths.*target.path = value;
    if (target.setting) options.settings.*target.setting = value;
  }
  for (auto [name, given] : {std::pair{"--template", !options.paths.template_path.empty()},
                             std::pair{"--data", !options.paths.data_workbook_path.empty()},
                             std::pair{"--output", !options.output.empty()}}) {
    if (!given) throw UsageError(std::string("缺少必需的选项 ") + name);
  }
  CheckSettings(options.settings);
  return options;
}

std::string UsageText() {
  const ChartRunSettings d;
  return "用法：trevallo-batch --template 图表模版 --data 数据文件 --output 结果文件 [选项]\n"
         "\n"
         "为数据文件中的每个工作表绘制一张过程线图表工作表（复制自图表模版的第一张图表），\n"
         "完整运行后把结果保存为 .xlsx 文件；失败时不写结果文件。\n"
         "\n"
         "必需的选项：\n"
         "  --template 路径      图表模版（.xlt、.xltx、.xltm、.xls、.xlsx、.xlsm），其第一张图表\n"
         "                       工作表（没有时为工作表中嵌入的第一张图表）须是日期轴或分类轴\n"
         "                       上的折线图\n"
         "  --data 路径          数据文件（.xlsx、.xlsm、.xls），每个测点一个工作表\n"
         "  --output 路径        结果文件（.xlsx；要保留数据文件中的宏时用 .xlsm）\n"
         "\n"
         "绘图参数（默认值与主窗口相同）：\n"
         "  --title 文本         图名，##nn## 为图号，##cedian## 为测点名（默认 \"" +
         d.title_pattern +
         "\"）\n"
         "  --start-number 数字  起始图号，-32768 至 32767（默认 " +
         d.start_number +
         "）\n"
         "  --start-date 日期    X 轴起始日期，写作 yyyy-m-d、yyyy/m/d 或 yyyy年m月d日，\n"
         "                       在 1900-1-1 至 9999-12-31 之间（默认 " +
         d.start_date +
         "）\n"
         "  --end-date 日期      X 轴终止日期，写法同上，须晚于起始日期（默认 " +
         d.end_date +
         "）\n"
         "  --interval 数字      X 轴刻度间隔，大于 0 的数（默认 " +
         d.interval +
         "）\n"
         "  --unit 单位          间隔单位：年、月 或 日（默认 " +
         d.interval_unit +
         "）\n"
         "  --x-title 文本       X 轴标题（默认 " +
         d.x_axis_title +
         "）\n"
         "  --y-title 文本       Y 轴标题与系列名称，不能为空（默认 " +
         d.y_axis_title +
         "）\n"
         "  --engine 引擎        excel：由 Microsoft Excel 绘图（仅 Windows），结果由 Excel "
         "另存，\n"
         "                       Excel 保持打开；embedded：内置引擎；auto：能创建\n"
         "                       \"Excel.Application\" 时用 Excel，否则用内置引擎（默认）\n"
         "  --stats-sheet        在图表之后加入工作表“特征值统计”：每个测点逐年及全时段的\n"
         "                       测次、最大值、最小值及其日期、变幅、平均值、首末测值、缺测数\n"
         "  --help               显示本说明\n"
         "\n"
         "退出码：0 成功；1 读取、绘图或保存失败；2 命令行有误（选项、取值或路径），\n"
         "此时不读取任何文件；3 结果已保存，但有工作表的图表是空的（见错误输出中的警告）。\n";
}

} // namespace trevallo::app
