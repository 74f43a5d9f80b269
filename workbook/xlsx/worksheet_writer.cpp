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

std::string CellName(std::uint32_t row, std::uint32_t column) {
  return ColumnLetters(column) + std::to_string(row + 1);
}

void AppendCell(std::string &out, const Cell &cell, unsigned style, const CellFormula *formula,
                SharedStringTable &strings) {
  out += "<c r=\"" + CellName(cell.row, cell.column) + "\"";
  if (style) out += " s=\"" + std::to_string(style) + "\"";
  std::string f;
  if (formula) {
    f = "<f>";
    AppendEscaped(f, formula->text);
    f += "</f>";
  }
  const double *number = std::get_if<double>(&cell.value);
  if (number && !std::isfinite(*number)) {
    // No cell holds NaN or infinity in a workbook; a damaged file's such number is the error
    // value Excel shows for it.
    out += " t=\"e\">" + f + "<v>";
    AppendEscaped(out, CellErrorText(CellError::Num));
    out += "</v></c>";
  } else if (number) {
    out += ">" + f + "<v>";
    AppendNumber(out, *number);
    out += "</v></c>";
  } else if (const CellText *text = std::get_if<CellText>(&cell.value)) {
    if (formula) { // a formula's text result is held in the cell, not in the shared strings
      out += " t=\"str\">" + f + "<v>";
      AppendEscaped(out, text->str());
      out += "</v></c>";
    } else {
      out += " t=\"s\"><v>" + std::to_string(strings.IndexOf(text->str())) + "</v></c>";
    }
  } else if (const bool *logical = std::get_if<bool>(&cell.value)) {
    out += std::string(" t=\"b\">") + f + "<v>" + (*logical ? "1" : "0") + "</v></c>";
  } else if (const CellError *error = std::get_if<CellError>(&cell.value)) {
    out += " t=\"e\">" + f + "<v>";
    AppendEscaped(out, CellErrorText(*error));
    out += "</v></c>";
  } else if (formula) {
    out += ">" + f + "</c>";
  } else {
    out += "/>";
  }
}

void AppendSheetView(std::string &out, const SheetLook &look) {
  if (!look.pane && !look.active_cell) return;
  out += "<sheetViews><sheetView workbookViewId=\"0\">";
  std::string pane_name;
  if (look.pane) {
    const FrozenPane &pane = *look.pane;
    pane_name = pane.rows && pane.columns ? "bottomRight" : pane.rows ? "bottomLeft" : "topRight";
    out += "<pane";
    if (pane.columns) out += " xSplit=\"" + std::to_string(pane.columns) + "\"";
    if (pane.rows) out += " ySplit=\"" + std::to_string(pane.rows) + "\"";
    const std::uint32_t top = std::max<std::uint32_t>(pane.top_row, pane.rows);
    const std::uint32_t left = std::max<std::uint32_t>(pane.left_column, pane.columns);
    out += " topLeftCell=\"" +
           CellName(std::min(top, kMaxRows - 1), std::min(left, kMaxColumns - 1)) +
           "\" activePane=\"" + pane_name + "\" state=\"frozen\"/>";
  }
  if (look.active_cell) {
    const std::string cell =
        CellName(std::min(look.active_cell->first, kMaxRows - 1), look.active_cell->second);
    out += "<selection";
    if (!pane_name.empty()) out += " pane=\"" + pane_name + "\"";
    out += " activeCell=\"" + cell + "\" sqref=\"" + cell + "\"/>";
  }
  out += "</sheetView></sheetViews>";
}

// The look of a cell or column: the legacy file's own, or its number format alone.
unsigned StyleOf(const std::vector<CellLook> &looks, std::size_t look, std::string code,
                 bool is_date, NumberFormatStyles &styles) {
  if (look < looks.size()) {
    CellLook cell = looks[look];
    if (is_date && cell.number_format.empty()) cell.number_format = "yyyy\\-mm\\-dd";
    return styles.StyleFor(cell);
  }
  if (is_date && code.empty()) code = "yyyy\\-mm\\-dd";
  return styles.StyleFor(code);
}

} // namespace

std::string WorksheetXml(const Worksheet &sheet, const std::vector<CellLook> &looks,
                         SharedStringTable &strings, NumberFormatStyles &styles,
                         const std::string &comments_drawing) {
  const SheetLook &look = sheet.look;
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
  AppendSheetView(out, look);
  if (look.default_row_points > 0) {
    out += "<sheetFormatPr defaultRowHeight=\"";
    AppendNumber(out, look.default_row_points);
    out += "\"/>";
  }
  if (!look.columns.empty()) {
    out += "<cols>";
    for (const ColumnLook &column : look.columns) {
      out += "<col min=\"" + std::to_string(column.first + 1) + "\" max=\"" +
             std::to_string(column.last + 1) + "\" width=\"";
      AppendNumber(out, column.width);
      out += "\" customWidth=\"1\"";
      if (column.hidden) out += " hidden=\"1\"";
      if (column.style && column.style < looks.size()) {
        if (const unsigned style = StyleOf(looks, column.style, "", false, styles)) {
          out += " style=\"" + std::to_string(style) + "\"";
        }
      }
      out += "/>";
    }
    out += "</cols>";
  }
  out += "<sheetData>";
  const bool has_formats = sheet.number_formats.size() == sheet.cells.size();
  const bool has_looks = sheet.looks.size() == sheet.cells.size();
  static const std::vector<CellLook> kNoLooks;
  const std::vector<CellLook> &cell_looks = has_looks ? looks : kNoLooks;
  auto row_look = look.rows.begin();
  auto formula = look.formulas.begin();
  auto open_row = [&](std::uint32_t row, bool empty) {
    out += "<row r=\"" + std::to_string(row + 1) + "\"";
    if (row_look != look.rows.end() && row_look->row == row) {
      if (row_look->points > 0) {
        out += " ht=\"";
        AppendNumber(out, row_look->points);
        out += "\" customHeight=\"1\"";
      }
      if (row_look->hidden) out += " hidden=\"1\"";
      ++row_look;
    }
    out += empty ? "/>" : ">";
  };
  for (std::size_t i = 0; i < sheet.cells.size();) {
    const std::uint32_t row = sheet.cells[i].row;
    // Rows of their own look without cells come in their place.
    while (row_look != look.rows.end() && row_look->row < row)
      open_row(row_look->row, true);
    open_row(row, false);
    for (; i < sheet.cells.size() && sheet.cells[i].row == row; ++i) {
      const Cell &cell = sheet.cells[i];
      while (
          formula != look.formulas.end() &&
          (formula->row < cell.row || (formula->row == cell.row && formula->column < cell.column)))
        ++formula;
      const bool has_formula = formula != look.formulas.end() && formula->row == cell.row &&
                               formula->column == cell.column;
      const unsigned style =
          StyleOf(cell_looks, has_looks ? sheet.looks[i] : cell_looks.size(),
                  has_formats ? sheet.number_formats[i] : std::string(), cell.is_date, styles);
      AppendCell(out, cell, style, has_formula ? &*formula : nullptr, strings);
    }
    out += "</row>";
  }
  while (row_look != look.rows.end())
    open_row(row_look->row, true);
  out += "</sheetData>";
  if (!look.merged.empty()) {
    out += "<mergeCells count=\"" + std::to_string(look.merged.size()) + "\">";
    for (const CellArea &area : look.merged) {
      out += "<mergeCell ref=\"" + CellName(area.first_row, area.first_column) + ":" +
             CellName(area.last_row, area.last_column) + "\"/>";
    }
    out += "</mergeCells>";
  }
  out += "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
         "footer=\"0.3\"/>";
  if (!comments_drawing.empty()) out += "<legacyDrawing r:id=\"" + comments_drawing + "\"/>";
  out += "</worksheet>";
  return out;
}

} // namespace trevallo::workbook
