// A relationships part, of the package root and of a part in a folder, its targets resolved.
#include "tests/fuzz/fuzz_input.h"
#include "workbook/opc/relationships.h"

using namespace trevallo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  for (const char *source : {"", "xl/workbook.xml", "xl/chartsheets/sheet1.xml"}) {
    fuzz::Refusable([&] {
      std::string xml = fuzz::Bytes(data, size);
      const auto rels = workbook::ParseRelationships(xml, source, fuzz::kInputPath);
      workbook::FindRelationship(rels, workbook::kRelWorksheet);
      workbook::FindRelationshipById(rels, "rId1");
      std::string written = workbook::RelationshipsXml(rels);
      workbook::ParseRelationships(written, source, "written");
    });
  }
  return 0;
}
