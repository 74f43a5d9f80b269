// The package's [Content_Types].xml, looked up as the package reader does, and written again.
#include "tests/fuzz/fuzz_input.h"
#include "workbook/opc/content_types.h"

using namespace trevallo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Refusable([&] {
    std::string xml = fuzz::Bytes(data, size);
    workbook::ContentTypes types(xml, fuzz::kInputPath);
    for (const char *part : {"xl/workbook.xml", "/xl/workbook.xml", "xl/worksheets/sheet1.XML",
                             "xl/charts/chart1.xml", "noextension", "a.b/c", ".rels", ""}) {
      types.TypeOf(part);
    }
    types.HasDefault("xml");
    types.SetOverride("/xl/chartsheets/sheet9.xml", workbook::kTypeChartsheet);
    types.RemoveOverride("XL/WORKBOOK.XML");
    std::string written = types.ToXml();
    workbook::ContentTypes again(written, "written");
  });
  return 0;
}
