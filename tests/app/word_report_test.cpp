// How a run's charts and values become the Word report's captions and tables (app/word_report.h);
// the document's parts themselves are tested with the writer (tests/workbook/docx).
#ifdef TREVALLO_WITH_RENDER
#include "app/word_report.h"

#include <gtest/gtest.h>

namespace trevallo::app {
namespace {

TEST(CaptionOfTitle, ATitleKeepsItsOwnFigureLabelAndNumber) {
  struct Case {
    std::string title;
    int previous;
    std::string before;
    int number;
    std::string after;
  };
  const Case cases[] = {
      {"图6-1   EX1测点过程线", 0, "图6-", 1, "   EX1测点过程线"},
      {"图6-12 P2", 11, "图6-", 12, " P2"},
      {"图3.4 P2", 0, "图3.", 4, " P2"},
      {"图7 P2", 0, "图", 7, " P2"},
      {"P2 过程线", 4, "图 ", 5, " P2 过程线"},   // no label: numbered on from the one before
      {"图示 P2", 0, "图 ", 1, " 图示 P2"},       // "图" without a number is no label
      {"图6- P2", 2, "图", 6, "- P2"},            // a dash without a number after it ends the label
      {"图6-1\n第二行", 0, "图6-", 1, " 第二行"}, // one line under the picture
      {"", 0, "图 ", 1, ""},
  };
  for (const Case &c : cases) {
    const FigureCaption caption = CaptionOfTitle(c.title, c.previous);
    EXPECT_EQ(caption.before, c.before) << c.title;
    EXPECT_EQ(caption.number, c.number) << c.title;
    EXPECT_EQ(caption.after, c.after) << c.title;
  }
}

TEST(UnitOfTitle, TheUnitIsInTheTitlesLastBrackets) {
  const std::pair<std::string, std::string> cases[] = {
      {"扬压力(m)", "m"},   {"渗流量（L/s）", "L/s"}, {"位移(mm)", "mm"},
      {"水位(m) 上游", ""}, {"扬压力", ""},           {"()", ""},
      {"温度(℃)", "℃"},     {"a(b)(kPa)", "kPa"},
  };
  for (const auto &[title, unit] : cases)
    EXPECT_EQ(UnitOfTitle(title), unit) << title;
}

// A point's values as engine/characteristic_values.h hands them over, written out by hand:
// 2001 has two readings and a gap, 2002 only a gap. 2001-01-10 is serial 36901, 2001-03-31 36981.
PointCharacteristics TwoYears() {
  PointCharacteristics point;
  point.sheet = "EX1";
  point.decimals = 2;
  point.date_format = "yyyy-mm-dd";
  CharacteristicRow year{
      2001, 2, {1.5, 36901}, {-2.25, 36981}, {1.5, 36901}, {-2.25, 36981}, 3.75, -0.375, 1};
  point.years = {year, CharacteristicRow{2002, 0, {}, {}, {}, {}, 0, 0, 1}};
  point.period = year;
  point.period.year = 0;
  point.period.gaps = 2;
  return point;
}

TEST(CharacteristicValueTable, ARowPerYearThenThePeriodNumbersRightAlignedUnitsInTheHeads) {
  const PointTable point{TwoYears(), "扬压力(m)"};
  const workbook::WordTable table = CharacteristicValueTable(point, 3);
  EXPECT_EQ(table.title, "表 3  测点 EX1 特征值统计表（扬压力(m)）");
  EXPECT_EQ(table.heads, (std::vector<std::string>{
                             "统计时段", "测值个数", "最大值(m)", "最大值日期", "最小值(m)",
                             "最小值日期", "变幅(m)", "平均值(m)", "首次测值(m)", "首次测值日期",
                             "末次测值(m)", "末次测值日期", "缺测数"}));
  EXPECT_EQ(table.widths_mm.size(), table.heads.size());
  ASSERT_EQ(table.rows.size(), 3u);
  EXPECT_EQ(table.rows[0].label, "2001年");
  EXPECT_EQ(table.rows[1].label, "2002年");
  EXPECT_EQ(table.rows[1].note, "无测值");
  EXPECT_TRUE(table.rows[1].cells.empty());
  EXPECT_EQ(table.rows[2].label, "全时段");
  for (const std::size_t r : {std::size_t{0}, std::size_t{2}}) {
    const workbook::WordTableRow &row = table.rows[r];
    EXPECT_EQ(row.note, "");
    std::vector<std::string> texts, numbers;
    for (const workbook::WordTableCell &cell : row.cells) {
      texts.push_back(cell.text);
      if (cell.number) numbers.push_back(cell.text);
    }
    const std::string gaps = r == 0 ? "1" : "2";
    EXPECT_EQ(texts, (std::vector<std::string>{"2", "1.50", "2001-01-10", "-2.25", "2001-03-31",
                                               "3.75", "-0.375", "1.50", "2001-01-10", "-2.25",
                                               "2001-03-31", gaps}));
    EXPECT_EQ(numbers, (std::vector<std::string>{"2", "1.50", "-2.25", "3.75", "-0.375", "1.50",
                                                 "-2.25", gaps}));
  }
}

TEST(CharacteristicValueTable, APointWithoutANumericReadingSaysSo) {
  PointCharacteristics empty;
  empty.sheet = "无数";
  empty.date_format = "yyyy-mm-dd";
  empty.years = {CharacteristicRow{2003, 0, {}, {}, {}, {}, 0, 0, 1}};
  empty.period.gaps = 1;
  const workbook::WordTable table = CharacteristicValueTable({empty, "扬压力"}, 1);
  EXPECT_EQ(table.heads[2], "最大值") << "no unit named";
  ASSERT_EQ(table.rows.size(), 2u);
  for (const workbook::WordTableRow &row : table.rows) {
    EXPECT_EQ(row.note, "无测值") << row.label;
    EXPECT_TRUE(row.cells.empty()) << row.label;
  }
}

} // namespace
} // namespace trevallo::app
#endif
