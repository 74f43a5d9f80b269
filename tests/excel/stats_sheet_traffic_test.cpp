// The characteristic-values sheet written through Excel's automation, call for call against the
// test server, after the example run: the charted cells read, a worksheet added behind every sheet,
// the header and one block per worksheet written with their formats and borders, the columns'
// widths, the header frozen.
#include <gtest/gtest.h>

#include "engine/characteristic_values_sheet.h"
#include "excel/excel_application.h"
#include "excel_run_fixture.h"

namespace trevallo::testing {
namespace {

using StatsSheetTraffic = ExcelServerTest;

const std::string kData = "扬压力.xls";
const std::string kSheet = "特征值统计";

// Reading one worksheet's charted cells: both ranges' values, then the formats of the rows in
// use (the server's worksheets hold three readings in column B, no dates).
std::vector<std::string> ReadPoint(int index, const std::string &name) {
  const std::string ws = "Worksheet(" + kData + "!" + name + ")";
  return {
      "Workbook(" + kData + ").Worksheets get",
      "Worksheets(" + kData + ").Item get I4:" + std::to_string(index),
      ws + ".Name get",
      "Workbook(" + kData + ").Sheets get",
      "Sheets(" + kData + ").Item get BSTR:" + name,
      ws + ".Range get BSTR:A2:A8000",
      "Range(" + name + "!A2:A8000).Value2 get",
      ws + ".Range get BSTR:B2:B8000",
      "Range(" + name + "!B2:B8000).Value2 get",
      ws + ".Range get BSTR:A2:A4",
      "Range(" + name + "!A2:A4).NumberFormat get",
      ws + ".Range get BSTR:B2:B4",
      "Range(" + name + "!B2:B4).NumberFormat get",
  };
}

void Append(std::vector<std::string> &to, const std::vector<std::string> &calls) {
  to.insert(to.end(), calls.begin(), calls.end());
}

std::vector<std::string> Ruled(const std::string &ws, const std::string &area) {
  return {ws + ".Range get BSTR:" + area, "Range(" + kSheet + "!" + area + ").Borders get",
          "Borders(Range(" + kSheet + "!" + area + ")).LineStyle put I4:1",
          "Borders(Range(" + kSheet + "!" + area + ")).Weight put I4:2"};
}

// A block of a worksheet without a dated reading: its period row alone, "无测值", three gaps;
// the formats of no decimals (General values), the mean one more, dates in the default format.
std::vector<std::string> Block(const std::string &name, int row) {
  const std::string ws = "Worksheet(" + kData + "!" + kSheet + ")";
  const std::string r = std::to_string(row);
  std::vector<std::string> calls = {
      ws + ".Range get BSTR:A" + r + ":N" + r,
      "Range(" + kSheet + "!A" + r + ":N" + r + ").Value2 put ARRAY:1x14 | BSTR:" + name +
          ", BSTR:全时段, R8:0, BSTR:无测值, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, "
          "EMPTY, EMPTY, R8:3",
  };
  const std::pair<const char *, const char *> formats[] = {
      {"B", "D"}, {"E", "E"}, {"F", "F"}, {"G", "G"}, {"H", "H"}, {"I", "I"},
      {"J", "J"}, {"K", "K"}, {"L", "L"}, {"M", "M"}, {"N", "N"}};
  const char *codes[] = {"0", "yyyy-mm-dd", "0", "yyyy-mm-dd", "0", "0.0",
                         "0", "yyyy-mm-dd", "0", "yyyy-mm-dd", "0"};
  for (size_t i = 0; i < std::size(formats); ++i) {
    const std::string area = std::string(formats[i].first) + r + ":" + formats[i].second + r;
    calls.push_back(ws + ".Range get BSTR:" + area);
    calls.push_back("Range(" + kSheet + "!" + area + ").NumberFormat put BSTR:" + codes[i]);
  }
  Append(calls, Ruled(ws, "A" + r + ":N" + r));
  return calls;
}

std::vector<std::string> ExpectedSheetCalls() {
  const std::string ws = "Worksheet(" + kData + "!" + kSheet + ")";
  std::vector<std::string> e = {"Workbook(" + kData + ").Date1904 get",
                                "Workbook(" + kData + ").Worksheets get",
                                "Worksheets(" + kData + ").Count get"};
  Append(e, ReadPoint(1, "EX1"));
  Append(e, ReadPoint(2, "EX2"));
  Append(e, ReadPoint(3, "EX3"));
  Append(e, {
                "Workbook(" + kData + ").Sheets get",
                "Sheets(" + kData + ").Count get",
                "Sheets(" + kData + ").Item get I4:6",
                "Workbook(" + kData + ").Worksheets get",
                "Worksheets(" + kData + ").Add call After:=DISPATCH:Worksheet(" + kData + "!EX3)",
                "Worksheet(" + kData + "!Sheet7).Name put BSTR:" + kSheet,
                ws + ".Range get BSTR:A1:N1",
                "Range(" + kSheet +
                    "!A1:N1).Value2 put ARRAY:1x14 | BSTR:工作表, BSTR:年份, BSTR:测次, "
                    "BSTR:最大值, BSTR:最大值日期, BSTR:最小值, BSTR:最小值日期, BSTR:变幅, "
                    "BSTR:平均值, BSTR:首测值, BSTR:首测日期, BSTR:末测值, BSTR:末测日期, "
                    "BSTR:缺测数",
                "Range(" + kSheet + "!A1:N1).Borders get",
                "Borders(Range(" + kSheet + "!A1:N1)).LineStyle put I4:1",
                "Borders(Range(" + kSheet + "!A1:N1)).Weight put I4:2",
            });
  Append(e, Block("EX1", 2));
  Append(e, Block("EX2", 4));
  Append(e, Block("EX3", 6));
  const char *widths[] = {"14", "8",  "6",  "10", "12", "10", "12",
                          "10", "10", "10", "12", "10", "12", "8"};
  for (int column = 0; column < 14; ++column) {
    const std::string letter(1, static_cast<char>('A' + column));
    e.push_back(ws + ".Range get BSTR:" + letter + ":" + letter);
    e.push_back("Range(" + kSheet + "!" + letter + ":" + letter +
                ").ColumnWidth put R8:" + widths[column]);
  }
  Append(e, {ws + ".Activate call", ws + ".Application get", "Application.ActiveWindow get",
             "Window.SplitColumn put I4:0", "Window.SplitRow put I4:1",
             "Window.FreezePanes put BOOL:true"});
  return e;
}

TEST_P(StatsSheetTraffic, AfterTheRunTheSheetIsWrittenCallForCall) {
  FixedChartRunFields fields(ExampleSettings());
  std::unique_ptr<Workbook> data;
  ASSERT_EQ(RunBatch(SourcePaths{kTemplatePath, kDataPath}, fields, StartExcel, {}, &data),
            kClosingLine);
  const size_t run_calls = Invocations(ParseTraffic(server_->Log())).size();
  AddCharacteristicsSheet(*data);
  data.reset();

  const auto all = ParseTraffic(server_->Log());
  const std::vector<std::string> invoked = Invocations(all);
  ExpectSameCalls(
      std::vector<std::string>(invoked.begin() + static_cast<long>(run_calls), invoked.end()),
      ExpectedSheetCalls());
  ExpectWellFormedCalls(all);
  EXPECT_EQ(server_->SheetOrder(kDataPath), "EX1图|EX1|EX2图|EX2|EX3图|EX3|" + kSheet);
  EXPECT_EQ(server_->LiveWorlds(), 0);
  EXPECT_EQ(server_->OutstandingReferences(), 0);
}

INSTANTIATE_TEST_SUITE_P(Servers, StatsSheetTraffic,
                         ::testing::Values(ServerMode::InProcess, ServerMode::OutOfProcess),
                         ServerModeParamName);

} // namespace
} // namespace trevallo::testing
