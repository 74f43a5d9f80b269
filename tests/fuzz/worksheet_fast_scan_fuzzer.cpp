// The fast scan of a worksheet part against the general reader (differential): the part is fed
// to the fast scan in pieces whose size the input's first byte chooses; whatever the scan takes,
// the general reader must take too and give the same cells. A disagreement aborts: a finding.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "tests/fuzz/fuzz_input.h"
#include "workbook/xlsx/worksheet_fast_scan.h"
#include "workbook/xlsx/worksheet_reader.h"

using namespace trevallo;

namespace {

bool SameCells(const std::vector<workbook::Cell> &a, const std::vector<workbook::Cell> &b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].row != b[i].row || a[i].column != b[i].column || a[i].is_date != b[i].is_date ||
        a[i].value.index() != b[i].value.index()) {
      return false;
    }
    if (const double *x = std::get_if<double>(&a[i].value)) {
      const double y = std::get<double>(b[i].value);
      if (std::memcmp(x, &y, sizeof y) != 0) return false;
    } else if (!(a[i].value == b[i].value)) {
      return false;
    }
  }
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static const std::vector<workbook::CellText> strings{"a", "", "测点"};
  static const workbook::CellStyles styles{{false, true, false, true}, {}};
  static const std::string part = "xl/worksheets/sheet1.xml";
  // A seed (a whole part) is read in the scan's own pieces; a first byte below 32 picks small ones.
  const std::size_t piece =
      size > 0 && data[0] < 32 ? std::size_t{data[0]} + 1 : std::size_t{1} << 16;
  const std::string xml = fuzz::Bytes(data, size);
  const workbook::WorksheetSource source{strings, styles, workbook::DateSystem::Date1900,
                                         fuzz::kInputPath, part};
  std::size_t at = 0;
  const std::optional<workbook::WorksheetCells> fast = workbook::ScanWorksheetCells(
      [&](char *out, std::size_t capacity) {
        const std::size_t n = std::min({piece, capacity, xml.size() - at});
        std::memcpy(out, xml.data() + at, n);
        at += n;
        return n;
      },
      source, xml.size());
  if (!fast) return 0;
  if (at != xml.size()) std::abort(); // taken without reading to the part's end
  std::optional<workbook::WorksheetCells> general;
  try {
    general = workbook::ReadWorksheetCells(xml, source);
  } catch (const workbook::FileFormatError &) {
    std::abort(); // the fast scan took what the general reader refuses
  }
  if (general->formulas_without_result != fast->formulas_without_result ||
      !SameCells(general->cells, fast->cells) || general->styles != fast->styles) {
    std::abort();
  }
  return 0;
}
