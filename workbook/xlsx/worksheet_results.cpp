#include "workbook/xlsx/worksheet_results.h"

#include <algorithm>
#include <charconv>
#include <unordered_set>

#include "workbook/model/cell_reference.h"
#include "workbook/xml/xml_nodes.h"
#include "workbook/xml/xml_reader.h"
#include "workbook/xml/xml_writer.h"

namespace trevallo::workbook {

namespace {

std::uint64_t Key(std::uint32_t row, std::uint32_t column) {
  return std::uint64_t{row} << 16 | column;
}

std::string NumberText(double value) {
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : "0";
}

// The element's name with the prefix `like` has ("x:v" beside "x:c").
std::string NameLike(const pugi::xml_node &like, const char *local) {
  const std::string name = like.name();
  const std::size_t colon = name.find(':');
  return colon == std::string::npos ? local : name.substr(0, colon + 1) + local;
}

// The cell's saved result made `value`: its type attribute and its <v> after the <f>.
void SetResult(pugi::xml_node cell, const CellValue &value) {
  for (pugi::xml_node child = cell.first_child(); child;) {
    const pugi::xml_node next = child.next_sibling();
    const std::string_view local = LocalName(child);
    if (local == "v" || local == "is") cell.remove_child(child);
    child = next;
  }
  cell.remove_attribute("t");
  std::string type, text;
  if (const double *number = std::get_if<double>(&value)) {
    text = NumberText(*number);
  } else if (const CellText *cell_text = std::get_if<CellText>(&value)) {
    type = "str";
    text = cell_text->str();
  } else if (const bool *logical = std::get_if<bool>(&value)) {
    type = "b";
    text = *logical ? "1" : "0";
  } else if (const CellError *error = std::get_if<CellError>(&value)) {
    type = "e";
    text = CellErrorText(*error);
  } else {
    return; // no value: the formula alone, for the program that opens it to compute
  }
  if (!type.empty()) cell.append_attribute("t").set_value(type.c_str());
  pugi::xml_node formula;
  for (pugi::xml_node child : cell.children()) {
    if (LocalName(child) == "f") formula = child;
  }
  const std::string name = NameLike(cell, "v");
  pugi::xml_node v =
      formula ? cell.insert_child_after(name.c_str(), formula) : cell.prepend_child(name.c_str());
  v.append_child(pugi::node_pcdata).set_value(text.c_str());
}

} // namespace

bool HasChangedResults(const Worksheet &sheet) {
  return std::any_of(sheet.stale_formulas.begin(), sheet.stale_formulas.end(),
                     [](const StaleFormula &formula) { return formula.result_changed; });
}

std::string WorksheetWithComputedResults(std::string xml, const Worksheet &sheet,
                                         const std::string &path, const std::string &part_name) {
  std::unordered_set<std::uint64_t> computed;
  for (const StaleFormula &formula : sheet.stale_formulas)
    if (formula.result_changed) computed.insert(Key(formula.row, formula.column));
  pugi::xml_document document;
  ParseXmlPart(document, xml, path, part_name);
  const pugi::xml_node data = Child(document.document_element(), "sheetData");
  std::uint32_t next_row = 0;
  for (pugi::xml_node row : data.children()) {
    if (LocalName(row) != "row") continue;
    std::uint32_t row_index = next_row, next_column = 0;
    if (const char *r = Attribute(row, "r").value(); *r) {
      unsigned long number = 0;
      std::from_chars(r, r + std::char_traits<char>::length(r), number);
      if (number >= 1 && number <= kMaxRows) row_index = static_cast<std::uint32_t>(number - 1);
    }
    next_row = row_index + 1;
    for (pugi::xml_node cell : row.children()) {
      if (LocalName(cell) != "c") continue;
      std::uint32_t cell_row = row_index, column = next_column;
      if (const char *r = Attribute(cell, "r").value(); *r) ParseCellName(r, cell_row, column);
      next_column = column + 1;
      if (!computed.contains(Key(cell_row, column))) continue;
      const Cell *value = sheet.Find(cell_row, column);
      SetResult(cell, value ? value->value : CellValue());
    }
  }
  return WrittenXml(document);
}

} // namespace trevallo::workbook
