// A BIFF8 workbook stream alone: globals (sheet list, shared strings, formats, XFs), then every
// worksheet's cell records and the records of its look and features (hyperlinks, validation,
// conditional formats, autofilter, page setup, outline), then the Document made of them, whose
// worksheets are written as worksheet parts again in memory, as a save would.
#include "tests/fuzz/fuzz_input.h"
#include "workbook/biff/xls_reader.h"
#include "workbook/open/open_workbook.h"
#include "workbook/xlsx/worksheet_writer.h"

using namespace trevallo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string stream = fuzz::Bytes(data, size);
  fuzz::Refusable([&] {
    const workbook::Document document = workbook::DocumentFromLegacy(
        workbook::ReadXlsWorkbookStream(stream, fuzz::kInputPath), fuzz::kInputPath);
    workbook::SharedStringTable strings;
    workbook::NumberFormatStyles styles;
    for (const auto &sheet : document.sheets) {
      if (const workbook::Worksheet *worksheet = sheet->worksheet()) {
        workbook::WorksheetXml(*worksheet, document.cell_looks, strings, styles);
      }
    }
    styles.ToXml();
  });
  return 0;
}
