// The report, whose chart pages several writers draw at once: read back by Poppler (pdfinfo,
// pdftotext), which did not write it, it has its cover, the list of figures, one page per chart in
// the charts' order with its caption, then the tables, every page numbered, and says what was not
// drawn of each chart in that order. Skipped without Poppler.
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
  ReportChart chart{"图" + std::to_string(number), {}, {}};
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
    ReportPages report;
    report.cover_title = "监测资料整编报告";
    report.cover_facts = {{"工程名称", "某水库"}};
    report.figures_heading = "图目录";
    for (int i = 1; i <= count; ++i) {
      charts.push_back(Chart(i));
      charts.back().caption = "图 " + std::to_string(i) + " 第" + std::to_string(i) + "号说明";
      ReportTable table;
      table.title = "测点" + std::to_string(i) + " 特征值统计表";
      table.heads = {"统计时段", "测值个数", "最大值(m)"};
      table.rows = {{"2000年", {{"1", true}, {"1.25", true}}, ""}, {"2001年", {}, "无测值"}};
      report.tables.push_back(table);
    }
    const std::vector<ChartNotDrawn> not_drawn = WriteChartReport(charts, report, path);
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
    const int total = std::stoi(pages[1]);
    const int front = 1 + (count + 23) / 24; // the cover, the list of figures at 24 a page
    EXPECT_GE(total, front + count + 1) << count;
    auto page_text = [&](int page) {
      return Flat(Output("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) +
                         " '" + path + "' - 2>&1"));
    };
    const std::string cover = page_text(1);
    EXPECT_NE(cover.find("监测资料整编报告"), std::string::npos) << cover;
    EXPECT_NE(cover.find("工程名称：某水库"), std::string::npos) << cover;
    std::string list;
    for (int page = 2; page <= front; ++page)
      list += page_text(page);
    for (int chart = 1; chart <= count; ++chart) {
      const std::string number = std::to_string(chart);
      EXPECT_NE(list.find("图" + number + "第" + number + "号说明" + std::to_string(front + chart)),
                std::string::npos)
          << count << " charts, chart " << chart << " in the list: " << list;
    }
    EXPECT_NE(list.find("图目录"), std::string::npos) << list;
    for (int chart = 1; chart <= count; ++chart) {
      const std::string text = page_text(front + chart);
      const std::string number = std::to_string(chart);
      EXPECT_NE(text.find("第" + number + "号图"), std::string::npos)
          << count << " charts, chart " << chart << ": " << text;
      EXPECT_NE(text.find("图" + number + "第" + number + "号说明"), std::string::npos)
          << count << " charts, chart " << chart << ": " << text;
    }
    std::string tables;
    for (int page = 1; page <= total; ++page) {
      // The foot of an A4 landscape page (842 × 595 points), below the charts and tables.
      const std::string foot =
          Flat(Output("pdftotext -x 0 -y 545 -W 842 -H 50 -f " + std::to_string(page) + " -l " +
                      std::to_string(page) + " '" + path + "' - 2>&1"));
      EXPECT_EQ(foot, std::to_string(page)) << count << " charts";
      if (page > front + count) tables += page_text(page);
    }
    EXPECT_NE(tables.find("测点特征值统计表"), std::string::npos) << count << ": " << tables;
    EXPECT_NE(tables.find("测点" + std::to_string(count) + "特征值统计表"), std::string::npos)
        << count;
    EXPECT_NE(tables.find("2000年1"), std::string::npos) << count << ": " << tables;
    EXPECT_NE(tables.find("1.25"), std::string::npos) << count << ": " << tables;
    EXPECT_NE(tables.find("2001年无测值"), std::string::npos) << count << ": " << tables;
  }
}

} // namespace
} // namespace trevallo::render
