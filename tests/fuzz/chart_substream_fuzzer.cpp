// A BIFF8 chart substream (BOF of a chart to its EOF), read into the engine's chart model and
// written as a chart part, as a legacy chart sheet becomes one; the written part must read again.
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/fuzz_input.h"
#include "workbook/biff/chart_reader.h"
#include "workbook/drawingml/chart_part.h"
#include "workbook/embedded/chart_state.h"

using namespace trevallo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static const workbook::biff::ChartGlobals globals = [] {
    workbook::biff::ChartGlobals g;
    for (int i = 0; i < 6; ++i) {
      workbook::biff::FontRecord font;
      font.name = i % 2 ? "Arial" : "宋体";
      font.height_twips = static_cast<std::uint16_t>(160 + 40 * i);
      g.fonts.push_back(font);
    }
    g.number_formats[164] = "yyyy-mm-dd";
    return g;
  }();
  const std::string records = fuzz::Bytes(data, size);
  std::optional<workbook::BiffChart> chart;
  try {
    chart.emplace(workbook::ReadBiffChart(records, globals, fuzz::kInputPath));
  } catch (const workbook::FileFormatError &) {
    return 0;
  }
  const workbook::ChartPart part(std::move(chart->model), "xl/charts/chart1.xml");
  const std::string written = part.ToXml();
  try {
    workbook::ChartStateOf(workbook::ChartPart(written, "written").Model());
  } catch (const workbook::FileFormatError &e) {
    // A chart the engine wrote must be read again.
    std::fprintf(stderr, "the written chart is refused: %s\n", e.what());
    std::abort();
  }
  return 0;
}
