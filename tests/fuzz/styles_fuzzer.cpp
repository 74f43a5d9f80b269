// The styles part: which cell formats show dates.
#include "tests/fuzz/fuzz_input.h"
#include "workbook/xlsx/styles_reader.h"

using namespace trevallo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Refusable([&] {
    std::string xml = fuzz::Bytes(data, size);
    const workbook::CellStyles styles =
        workbook::ParseCellStyles(xml, fuzz::kInputPath, "xl/styles.xml");
    for (std::size_t i = 0; i < styles.date_styles.size() + 2; ++i)
      styles.IsDate(i);
  });
  return 0;
}
