// A chart part of a chart template: read, then put through the run's chart operations, written
// and read again. What the operations write must read back.
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "tests/fuzz/fuzz_input.h"
#include "workbook/drawingml/chart_part.h"
#include "workbook/embedded/chart_automation.h"
#include "workbook/embedded/chart_state.h"

using namespace trevallo;

namespace {

// Each operation may be refused as Excel refuses it; the chart then stays as it was.
template <class Operation> void Refusable(Operation &&operation) {
  try {
    operation();
  } catch (const AutomationError &) {
  }
}

void RunOperations(workbook::ChartPart &chart) {
  namespace chart_automation = workbook::chart_automation;
  Refusable([&] {
    chart_automation::SetSourceData(
        chart, workbook::chart::SourceColumns{"测点 1", 40, true, true, false, 0});
  });
  Refusable([&] { chart_automation::NewSeries(chart); });
  Refusable([&] { chart_automation::SetSeriesXValues(chart, 1, "='测点 1'!$A$2:$A$40"); });
  Refusable([&] { chart_automation::SetSeriesValues(chart, 1, "='测点 1'!$B$2:$B$40"); });
  Refusable([&] { chart_automation::SetSeriesName(chart, 1, Value("渗压(kPa)")); });
  Refusable(
      [&] { chart_automation::ChartWizard(chart, ChartWizardArgument::HasLegend, Value(false)); });
  Refusable([&] {
    chart_automation::ChartWizard(chart, ChartWizardArgument::Title, Value("图1 <&> 测点"));
  });
  Refusable([&] {
    chart_automation::ChartWizard(chart, ChartWizardArgument::CategoryTitle, Value("日期"));
  });
  Refusable(
      [&] { chart_automation::ChartWizard(chart, ChartWizardArgument::ValueTitle, Value("")); });
  using P = AxisProperty;
  const struct {
    XlAxisType axis;
    P property;
    Value value;
  } settings[] = {
      {xlCategory, P::MinimumScale, Value("2000-1-1")},
      {xlCategory, P::MaximumScale, Value(40000.5)},
      {xlCategory, P::BaseUnitIsAuto, Value(true)},
      {xlCategory, P::MajorUnit, Value(2.0)},
      {xlCategory, P::MajorUnitScale, Value(std::int32_t{xlMonths})},
      {xlCategory, P::MinorUnit, Value(1.0)},
      {xlCategory, P::MinorUnitScale, Value(std::int32_t{xlYears})},
      {xlCategory, P::Crosses, Value(std::int32_t{xlAxisCrossesCustom})},
      {xlCategory, P::CrossesAt, Value("2000-1-1")},
      {xlCategory, P::AxisBetweenCategories, Value(true)},
      {xlCategory, P::ReversePlotOrder, Value(false)},
      {xlValue, P::MinimumScaleIsAuto, Value(true)},
      {xlValue, P::MaximumScaleIsAuto, Value(true)},
      {xlValue, P::MinimumScale, Value(-1e300)},
      {xlValue, P::MaximumScale, Value(1e300)},
      {xlValue, P::MajorUnit, Value(0.25)},
      {xlValue, P::MinorUnitIsAuto, Value(true)},
      {xlValue, P::MajorUnitIsAuto, Value(true)},
      {xlValue, P::Crosses, Value(std::int32_t{xlAxisCrossesMinimum})},
      {xlValue, P::ScaleType, Value(std::int32_t{xlScaleLinear})},
      {xlValue, P::DisplayUnit, Value(std::int32_t{xlNone})},
  };
  for (const auto &s : settings) {
    chart_automation::HasAxis(chart, s.axis, xlPrimary);
    Refusable([&] {
      chart_automation::SetAxisProperty(chart, s.axis, xlPrimary, s.property, s.value,
                                        workbook::DateSystem::Date1904);
    });
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string xml = fuzz::Bytes(data, size);
  std::optional<workbook::ChartPart> chart;
  try {
    chart.emplace(xml, "xl/charts/chart1.xml");
  } catch (const workbook::FileFormatError &) {
    return 0;
  }
  workbook::ChartStateOf(chart->Model());
  workbook::chart_automation::SeriesCount(*chart);
  workbook::ChartPart copy = *chart;
  RunOperations(copy);
  workbook::ChartStateOf(copy.Model());
  const std::string written = copy.ToXml();
  try {
    workbook::ChartPart again(written, "written");
    workbook::ChartStateOf(again.Model());
  } catch (const workbook::FileFormatError &e) {
    // A chart that was read and changed must be read again.
    std::fprintf(stderr, "the written chart is refused: %s\n", e.what());
    std::abort();
  }
  return 0;
}
