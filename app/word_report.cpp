#include "word_report.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "base/printf_number.h"
#include "render/chart_image_writer.h"
#include "workbook/errors.h"

namespace trevallo::app {

namespace {

// A4 upright inside 2 cm margins holds 170 mm; the picture keeps the charts' 3 : 2.
constexpr double kFigureWidthMm = 165;
constexpr double kFigureHeightMm = 110;
constexpr int kPrintDpi = 300;

const char *const kNoReading = "无测值";

// The columns after the label, which hold a value (in the unit) and which a number.
const char *const kHeads[] = {"测值个数",     "最大值",   "最大值日期",   "最小值",
                              "最小值日期",   "变幅",     "平均值",       "首次测值",
                              "首次测值日期", "末次测值", "末次测值日期", "缺测数"};
constexpr bool kIsValue[] = {false, true, false, true, false, true,
                             true,  true, false, true, false, false};
constexpr bool kIsNumber[] = {true, true, false, true, false, true,
                              true, true, false, true, false, true};

std::string Fixed(double value, int decimals) {
  std::string text = PrintfNumber(value, 'f', decimals);
  if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-')
    text.erase(0, 1); // no "-0.00"
  return text;
}

using DateText = std::function<std::string(double)>;

workbook::WordTableRow RowOf(const CharacteristicRow &values, const PointCharacteristics &point,
                             const DateText &dates) {
  workbook::WordTableRow row;
  row.label = values.year ? std::to_string(values.year) + "年" : "全时段";
  if (values.count == 0) {
    row.note = kNoReading;
    return row;
  }
  const int d = point.decimals;
  const std::string texts[] = {
      std::to_string(values.count),   Fixed(values.maximum.value, d), dates(values.maximum.date),
      Fixed(values.minimum.value, d), dates(values.minimum.date),     Fixed(values.amplitude, d),
      Fixed(values.mean, d + 1),      Fixed(values.first.value, d),   dates(values.first.date),
      Fixed(values.last.value, d),    dates(values.last.date),        std::to_string(values.gaps)};
  for (std::size_t c = 0; c < std::size(texts); ++c)
    row.cells.push_back({texts[c], kIsNumber[c]});
  return row;
}

std::string ReadWhole(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  if (!file) throw render::OutputError(path, "无法读取图片 " + path);
  return bytes.str();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

FigureCaption CaptionOfTitle(const std::string &title, int previous) {
  std::string text = title;
  for (char &c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  const std::string label = "图";
  if (text.rfind(label, 0) == 0) {
    // "图" digits, then at most once "-" or "." and digits: the last digits are the number.
    std::size_t at = label.size();
    std::size_t digits = at;
    while (at < text.size() && IsDigit(text[at]))
      ++at;
    if (at > digits && at < text.size() && (text[at] == '-' || text[at] == '.') &&
        at + 1 < text.size() && IsDigit(text[at + 1])) {
      digits = ++at;
      while (at < text.size() && IsDigit(text[at]))
        ++at;
    }
    if (at > digits && at - digits <= 6)
      return {text.substr(0, digits), std::stoi(text.substr(digits, at - digits)), text.substr(at)};
  }
  return {"图 ", previous + 1, text.empty() ? "" : " " + text};
}

std::string UnitOfTitle(const std::string &title) {
  for (const auto &[open, close] : {std::pair<std::string, std::string>{"(", ")"}, {"（", "）"}}) {
    if (title.size() < close.size() ||
        title.compare(title.size() - close.size(), close.size(), close))
      continue;
    const auto start = title.rfind(open);
    if (start == std::string::npos) continue;
    const std::size_t from = start + open.size();
    const std::size_t to = title.size() - close.size();
    if (to > from) return title.substr(from, to - from);
  }
  return {};
}

workbook::WordTable CharacteristicValueTable(const PointTable &point, std::size_t number) {
  const PointCharacteristics &values = point.values;
  workbook::WordTable table;
  table.title = "表 " + std::to_string(number) + "  测点 " + values.sheet + " 特征值统计表";
  if (!point.value_title.empty()) table.title += "（" + point.value_title + "）";
  const std::string unit = UnitOfTitle(point.value_title);
  table.heads.push_back("统计时段");
  for (std::size_t c = 0; c < std::size(kHeads); ++c)
    table.heads.push_back(std::string(kHeads[c]) +
                          (kIsValue[c] && !unit.empty() ? "(" + unit + ")" : ""));
  // Wide enough for a date or "-1234.567" at 9 points; the label column for "2001年" or "全时段".
  table.widths_mm = {16, 13, 20, 22, 20, 22, 19, 20, 20, 22, 20, 22, 13}; // 249 of the 257 mm
  const DateText dates = [&](double serial) {
    return render::ReportDateText(serial, values.date_format, values.date1904);
  };
  for (const CharacteristicRow &year : values.years)
    table.rows.push_back(RowOf(year, values, dates));
  table.rows.push_back(RowOf(values.period, values, dates));
  return table;
}

workbook::WordReport WordReportOf(const ReportCover &cover,
                                  std::vector<workbook::WordFigure> figures,
                                  const std::vector<PointTable> &points) {
  workbook::WordReport report;
  report.cover.title = "监测资料整编报告";
  report.cover.facts = {{"工程名称", cover.project},
                        {"大坝", cover.dam},
                        {"监测项目", cover.item},
                        {"整编时段", cover.period}};
  report.cover.people = {
      {"编制", cover.compiler}, {"校核", cover.checker}, {"审查", cover.reviewer}};
  report.figures_heading = "图目录";
  report.figures = std::move(figures);
  report.tables_heading = "测点特征值统计表";
  for (std::size_t i = 0; i < points.size(); ++i)
    report.tables.push_back(CharacteristicValueTable(points[i], i + 1));
  return report;
}

std::vector<render::ChartNotDrawn>
WriteWordChartReport(const std::vector<render::ReportChart> &charts,
                     const std::vector<PointTable> &points, const ReportCover &cover,
                     const std::string &path, const std::string &report_name) {
  render::ImageSize size;
  size.dpi = kPrintDpi;
  size.width = static_cast<int>(kFigureWidthMm / 25.4 * kPrintDpi + 0.5);
  size.height = static_cast<int>(kFigureHeightMm / 25.4 * kPrintDpi + 0.5);
  std::vector<render::ChartNotDrawn> not_drawn;
  std::vector<workbook::WordFigure> figures;
  {
    // The pictures go into the package: drawn beside it, removed when read.
    render::StagedFiles pictures;
    std::vector<render::ImageJob> jobs;
    for (std::size_t i = 0; i < charts.size(); ++i)
      jobs.push_back({&charts[i].chart, pictures.Stage(path + ".figure" + std::to_string(i + 1))});
    const auto missing = render::WriteChartImages(jobs, render::ImageFormat::Png, size);
    int previous = 0;
    for (std::size_t i = 0; i < charts.size(); ++i) {
      const std::string &title = charts[i].chart.title.text;
      FigureCaption caption =
          CaptionOfTitle(title.empty() ? charts[i].sheet_name : title, previous);
      previous = caption.number;
      figures.push_back({ReadWhole(jobs[i].path), kFigureWidthMm, kFigureHeightMm,
                         std::move(caption.before), caption.number, std::move(caption.after)});
      if (!missing[i].empty()) not_drawn.push_back({charts[i].sheet_name, missing[i]});
    }
  }
  try {
    workbook::WriteWordReport(WordReportOf(cover, std::move(figures), points), path);
  } catch (const workbook::SaveError &e) {
    throw render::OutputError(report_name, "无法写入报告 " + report_name + "：" + e.problem());
  }
  return not_drawn;
}

} // namespace trevallo::app
