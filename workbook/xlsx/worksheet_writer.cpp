#include "workbook/xlsx/worksheet_writer.h"

#include <charconv>
#include <cmath>

#include "workbook/model/cell_reference.h"
#include "workbook/xml/xml_text.h"

namespace trevallo::workbook {

unsigned SharedStringTable::IndexOf(const std::string &text) {
  ++references_;
  auto [it, added] = index_.emplace(text, static_cast<unsigned>(strings_.size()));
  if (added) strings_.push_back(&it->first);
  return it->second;
}

std::string SharedStringTable::ToXml() const {
  std::string out = kXmlDeclaration;
  out += "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"" +
         std::to_string(references_) + "\" uniqueCount=\"" + std::to_string(strings_.size()) +
         "\">";
  for (const std::string *text : strings_) {
    // Leading or trailing blanks survive only with xml:space.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    const bool keep_space = !text->empty() && (blank(text->front()) || blank(text->back()));
    out += keep_space ? "<si><t xml:space=\"preserve\">" : "<si><t>";
    AppendEscaped(out, *text);
    out += "</t></si>";
  }
  out += "</sst>";
  return out;
}

namespace {

void AppendNumber(std::string &out, double value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, ec == std::errc() ? end : buffer);
}

void AppendCell(std::string &out, const Cell &cell, const std::string &format,
                SharedStringTable &strings, NumberFormatStyles &styles) {
  out += "<c r=\"" + ColumnLetters(cell.column) + std::to_string(cell.row + 1) + "\"";
  std::string code = format;
  if (cell.is_date && code.empty()) code = "yyyy\\-mm\\-dd";
  const unsigned style = styles.StyleFor(code);
  if (style) out += " s=\"" + std::to_string(style) + "\"";
  const double *number = std::get_if<double>(&cell.value);
  if (number && !std::isfinite(*number)) {
    // No cell holds NaN or infinity in a workbook; a damaged file's such number is the error
    // value Excel shows for it.
    out += " t=\"e\"><v>";
    AppendEscaped(out, CellErrorText(CellError::Num));
    out += "</v></c>";
  } else if (number) {
    out += "><v>";
    AppendNumber(out, *number);
    out += "</v></c>";
  } else if (const CellText *text = std::get_if<CellText>(&cell.value)) {
    out += " t=\"s\"><v>" + std::to_string(strings.IndexOf(text->str())) + "</v></c>";
  } else if (const bool *logical = std::get_if<bool>(&cell.value)) {
    out += std::string(" t=\"b\"><v>") + (*logical ? "1" : "0") + "</v></c>";
  } else if (const CellError *error = std::get_if<CellError>(&cell.value)) {
    out += " t=\"e\"><v>";
    AppendEscaped(out, CellErrorText(*error));
    out += "</v></c>";
  } else {
    out += "/>";
  }
}

} // namespace

std::string WorksheetXml(const Worksheet &sheet, SharedStringTable &strings,
                         NumberFormatStyles &styles) {
  std::string out = kXmlDeclaration;
  out += "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
  if (!sheet.cells.empty()) {
    std::uint32_t last_column = 0;
    for (const Cell &cell : sheet.cells)
      last_column = std::max<std::uint32_t>(last_column, cell.column);
    out += "<dimension ref=\"A1:" + ColumnLetters(last_column) +
           std::to_string(sheet.cells.back().row + 1) + "\"/>";
  }
  out += "<sheetData>";
  const bool has_formats = sheet.number_formats.size() == sheet.cells.size();
  static const std::string kGeneral;
  for (std::size_t i = 0; i < sheet.cells.size();) {
    const std::uint32_t row = sheet.cells[i].row;
    out += "<row r=\"" + std::to_string(row + 1) + "\">";
    for (; i < sheet.cells.size() && sheet.cells[i].row == row; ++i) {
      AppendCell(out, sheet.cells[i], has_formats ? sheet.number_formats[i] : kGeneral, strings,
                 styles);
    }
    out += "</row>";
  }
  out += "</sheetData>";
  out += "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
         "footer=\"0.3\"/>";
  out += "</worksheet>";
  return out;
}

} // namespace trevallo::workbook
