// The whole job on a data workbook written by XlsxWriter whose readings are formulas
// (tests/fixtures/formulas/xlsxwriter_data.xlsx: every result saved as 0, fullCalcOnLoad): the
// chart shows the computed readings and the value axis spans them, not a flat line of zeros; the
// one formula that cannot be computed is no reading and is named in the notes; the saved result
// keeps the formulas with the computed values as their results.
#include <gtest/gtest.h>

#include "engine/axis_scale.h"
#include "engine/batch_run.h"
#include "tests/workbook/support/workbook_test_support.h"
#include "workbook/embedded/embedded_application.h"

namespace trevallo::workbook {
namespace {

using core_testing::Fixture;
using core_testing::ReadRawEntry;
using core_testing::ScratchFolder;

// The scale the run chooses for readings from `minimum` to `maximum`.
std::vector<double> ScaleOver(double maximum, double minimum) {
  const std::string scale = ComputeAxisScale(maximum, minimum);
  std::vector<double> parts;
  for (std::size_t at = 0; at != std::string::npos;) {
    const std::size_t end = scale.find("|||", at);
    parts.push_back(std::stod(scale.substr(at, end == std::string::npos ? end : end - at)));
    at = end == std::string::npos ? end : end + 3;
  }
  return parts; // maximum, minimum, major unit
}

TEST(FormulaReadings, XlsxWriterFormulasAreChartedAsComputedAndSavedWithTheirValues) {
  EmbeddedApplication engine;
  FixedChartRunFields fields(ChartRunSettings{});
  std::unique_ptr<trevallo::Workbook> data;
  const std::string closing =
      RunBatch(SourcePaths{Fixture("xlsx/template.xltx"), Fixture("formulas/xlsxwriter_data.xlsx")},
               fields, engine.Factory(), {}, &data);
  EXPECT_EQ(closing, kClosingLine);
  const ResultWorkbook result = EmbeddedApplication::ResultOf(*data);

  // EX1!B2:B13 = ROUND(C*2+100,1) over C = 10, 11.5, …: 120, 123, …, 153; B8 (138) is FOOBAR's.
  const std::vector<double> ex1 = ScaleOver(153, 120);
  const ChartState chart1 = result.Chart("EX1图");
  EXPECT_EQ(chart1.value_axis.maximum, ex1[0]);
  EXPECT_EQ(chart1.value_axis.minimum, ex1[1]);
  EXPECT_EQ(chart1.value_axis.major_unit, ex1[2]);
  // EX2!B2:B6 = EX1!B2:B6 less SUM(EX1!$C$2:$C$3) = 21.5: 98.5 … 110.5.
  const std::vector<double> ex2 = ScaleOver(110.5, 98.5);
  const ChartState chart2 = result.Chart("EX2图");
  EXPECT_EQ(chart2.value_axis.maximum, ex2[0]);
  EXPECT_EQ(chart2.value_axis.minimum, ex2[1]);

  const std::vector<std::string> notes = engine.Notes();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0],
            "注意：工作表“EX1”中有 1 个公式无法计算，未作读数绘出：B8（不支持函数 FOOBAR）");

  ScratchFolder folder;
  const std::string out = folder.Path("out.xlsx");
  result.SaveAs(out);
  const std::string sheet = ReadRawEntry(out, "xl/worksheets/sheet1.xml")->data;
  EXPECT_NE(sheet.find("<f>ROUND(C2*2+100,1)</f><v>120</v>"), std::string::npos);
  EXPECT_NE(sheet.find("<f>ROUND(C13*2+100,1)</f><v>153</v>"), std::string::npos);
  EXPECT_NE(sheet.find("<c r=\"B8\"><f>FOOBAR(C8)</f></c>"), std::string::npos)
      << "no result saved for the formula that gives none: " << sheet;
  const std::string sheet2 = ReadRawEntry(out, "xl/worksheets/sheet2.xml")->data;
  EXPECT_NE(sheet2.find("<f>EX1!B2-SUM(EX1!$C$2:$C$3)</f><v>98.5</v>"), std::string::npos)
      << sheet2;
}

} // namespace
} // namespace trevallo::workbook
