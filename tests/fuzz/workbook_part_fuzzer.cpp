// The workbook part: sheet list, date system, structure protection.
#include "tests/fuzz/fuzz_input.h"
#include "workbook/xlsx/workbook_part_reader.h"

using namespace trevallo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Refusable([&] {
    std::string xml = fuzz::Bytes(data, size);
    workbook::ParseWorkbookPart(xml, fuzz::kInputPath, "xl/workbook.xml");
  });
  return 0;
}
