// The report, whose chart pages several writers draw at once: read back by Poppler (pdfinfo,
// pdftotext), which did not write it, it has one page per chart in the charts' order, then the
// table, and says what was not drawn of each chart in that order. Skipped without Poppler.
#include "render/chart_report_writer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace trevallo::render {
namespace {

std::string Output(const std::string &command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  char chunk[4096];
  for (std::size_t n; (n = fread(chunk, 1, sizeof chunk, pipe.get())) > 0;)
    out.append(chunk, n);
  return out;
}

std::string Flat(std::string text) { // pdftotext puts blanks between CJK runs and digits
  text.erase(std::remove_if(text.begin(), text.end(),
                            [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
             text.end());
  return text;
}

ReportChart Chart(int number) {
  ReportChart chart{"图" + std::to_string(number), {}};
  chart.chart.title.text = "第" + std::to_string(number) + "号图";
  chart.chart.x_axis.kind = AxisKind::Value;
  chart.chart.x_axis.minimum = 0;
  chart.chart.x_axis.maximum = 6;
  chart.chart.y_axis.minimum = 0;
  chart.chart.y_axis.maximum = 6;
  SeriesDrawing series;
  series.points = {{0.5, 1.0 + number % 5}, {5.5, 3.0}};
  chart.chart.series.push_back(series);
  if (number % 7 == 0) chart.chart.not_drawn = {"第" + std::to_string(number) + "项"};
  return chart;
}

TEST(ChartReportWriter, EveryChartHasItsPageInOrderThenTheTable) {
  if (!std::ifstream("/usr/bin/pdftotext").good()) GTEST_SKIP() << "no pdftotext";
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string path = folder.filePath("report.pdf").toStdString();
  for (const int count : {1, 2, 41}) { // one writer; two; more charts than cores here
    std::vector<ReportChart> charts;
    std::vector<CharacteristicValues> points;
    for (int i = 1; i <= count; ++i) {
      charts.push_back(Chart(i));
      points.push_back(
          ComputeCharacteristicValues("测点" + std::to_string(i), {{"2000-01-01", 1}}));
    }
    const std::vector<ChartNotDrawn> not_drawn = WriteChartReport(charts, points, path);
    std::vector<std::string> expected_sheets, sheets;
    for (const ReportChart &chart : charts) {
      if (!chart.chart.not_drawn.empty()) expected_sheets.push_back(chart.sheet_name);
    }
    for (const ChartNotDrawn &missing : not_drawn)
      sheets.push_back(missing.sheet_name);
    EXPECT_EQ(sheets, expected_sheets) << count;

    const std::string info = Output("pdfinfo '" + path + "' 2>&1");
    std::smatch pages;
    ASSERT_TRUE(std::regex_search(info, pages, std::regex(R"(Pages:\s+(\d+))"))) << info;
    EXPECT_GE(std::stoi(pages[1]), count + 1) << count;
    for (int page = 1; page <= count; ++page) {
      const std::string text = Flat(Output("pdftotext -f " + std::to_string(page) + " -l " +
                                           std::to_string(page) + " '" + path + "' - 2>&1"));
      EXPECT_NE(text.find("第" + std::to_string(page) + "号图"), std::string::npos)
          << count << " charts, page " << page << ": " << text;
    }
    const std::string table = Flat(Output("pdftotext -f " + std::to_string(count + 1) + " -l " +
                                          std::to_string(count + 1) + " '" + path + "' - 2>&1"));
    EXPECT_NE(table.find("测点特征值统计表"), std::string::npos) << count << ": " << table;
    EXPECT_NE(table.find("测点" + std::to_string(count)), std::string::npos) << count;
  }
}

} // namespace
} // namespace trevallo::render
