// A BIFF8 workbook stream alone: globals (sheet list, shared strings, formats, XFs), then every
// worksheet's cell records, then the Document made of them.
#include "tests/fuzz/fuzz_input.h"
#include "workbook/biff/xls_reader.h"
#include "workbook/open/open_workbook.h"

using namespace trevallo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string stream = fuzz::Bytes(data, size);
  fuzz::Refusable([&] {
    workbook::DocumentFromLegacy(workbook::ReadXlsWorkbookStream(stream, fuzz::kInputPath),
                                 fuzz::kInputPath);
  });
  return 0;
}
