// Formula texts read into trees and computed over a small workbook: the input's lines (at most
// four) are the formulas of S!A1, S!A2, S!B1 and S!B2, each also shared into the cells right of
// and below it, so that they reach each other (chains, cycles) and the constants beside them.
// Nothing but a value or a told problem may come of any text: no crash, no hang, no unbounded
// memory or recursion.
#include <memory>
#include <string_view>

#include "tests/fuzz/fuzz_input.h"
#include "workbook/formula/formula_error.h"
#include "workbook/formula/formula_tree.h"
#include "workbook/formula/recalculation.h"

using namespace trevallo;
using namespace trevallo::workbook;

namespace {

std::shared_ptr<SheetEntry> SheetOf(const std::string &name, std::vector<Cell> cells) {
  auto entry = std::make_shared<SheetEntry>();
  entry->name = name;
  Worksheet sheet;
  sheet.cells = std::move(cells);
  entry->content = std::move(sheet);
  return entry;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string input = fuzz::Bytes(data, size);
  std::vector<std::string> texts;
  for (std::size_t at = 0; texts.size() < 4;) {
    const std::size_t end = input.find('\n', at);
    texts.push_back(input.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  for (const std::string &text : texts) {
    try {
      ParseFormula(text);
    } catch (const FormulaError &) {
    }
  }
  Document document;
  document.sheets = {
      SheetOf("S", {{0, 2, 1.5}, {1, 2, CellText("5")}, {2, 0, true}, {2, 2, CellError::Div0}}),
      SheetOf("Other Sheet", {{0, 0, 10.0}, {1, 1, CellText("x")}})};
  Worksheet &sheet = *document.sheets[0]->worksheet();
  sheet.formula_texts = texts;
  const std::uint32_t places[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (std::uint32_t i = 0; i < texts.size(); ++i) {
    for (std::int32_t shift : {0, 3}) {
      StaleFormula formula;
      formula.row = places[i][0] + static_cast<std::uint32_t>(shift);
      formula.column = static_cast<std::uint16_t>(places[i][1] + static_cast<std::uint32_t>(shift));
      formula.text = i;
      formula.row_shift = formula.column_shift = shift;
      sheet.stale_formulas.push_back(formula);
    }
  }
  ComputeStaleFormulas(document);
  return 0;
}
