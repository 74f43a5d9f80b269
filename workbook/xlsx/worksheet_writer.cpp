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

std::string AreaText(const CellArea &area) {
  const std::uint32_t last_row = std::min(area.last_row, kMaxRows - 1);
  const std::string first = CellName(area.first_row, area.first_column);
  if (area.first_row == last_row && area.first_column == area.last_column) return first;
  return first + ":" + CellName(last_row, area.last_column);
}

std::string Sqref(const std::vector<CellArea> &areas) {
  std::string out;
  for (const CellArea &area : areas)
    out += (out.empty() ? "" : " ") + AreaText(area);
  return out;
}

void AppendAttribute(std::string &out, const char *name, std::string_view value) {
  out += std::string(" ") + name + "=\"";
  AppendEscaped(out, value);
  out += "\"";
}

void AppendNumberAttribute(std::string &out, const char *name, double value) {
  out += std::string(" ") + name + "=\"";
  AppendNumber(out, value);
  out += "\"";
}

void AppendTextElement(std::string &out, const char *name, std::string_view text) {
  out += std::string("<") + name + ">";
  AppendEscaped(out, text);
  out += std::string("</") + name + ">";
}

void AppendSheetProperties(std::string &out, const SheetLook &look) {
  const SheetOutline &outline = look.outline;
  const bool filtering = look.autofilter && look.autofilter->filtering;
  const bool summary = !outline.summary_below || !outline.summary_right;
  const bool fit = look.page_setup && look.page_setup->fit_to_page;
  if (!filtering && !summary && !fit) return;
  out += "<sheetPr";
  if (filtering) out += " filterMode=\"1\"";
  out += ">";
  if (summary) {
    out += "<outlinePr";
    if (!outline.summary_below) out += " summaryBelow=\"0\"";
    if (!outline.summary_right) out += " summaryRight=\"0\"";
    out += "/>";
  }
  if (fit) out += "<pageSetUpPr fitToPage=\"1\"/>";
  out += "</sheetPr>";
}

void AppendSheetFormat(std::string &out, const SheetLook &look) {
  const SheetOutline &outline = look.outline;
  if (look.default_row_points <= 0 && !outline.row_levels && !outline.column_levels) return;
  // The default height is required; 15 points is that of the default font.
  out += "<sheetFormatPr";
  AppendNumberAttribute(out, "defaultRowHeight",
                        look.default_row_points > 0 ? look.default_row_points : 15);
  if (outline.row_levels) out += " outlineLevelRow=\"" + std::to_string(outline.row_levels) + "\"";
  if (outline.column_levels) {
    out += " outlineLevelCol=\"" + std::to_string(outline.column_levels) + "\"";
  }
  out += "/>";
}

void AppendOutline(std::string &out, std::uint8_t level, bool collapsed) {
  if (level) out += " outlineLevel=\"" + std::to_string(level) + "\"";
  if (collapsed) out += " collapsed=\"1\"";
}

void AppendColumns(std::string &out, const SheetLook &look, const std::vector<CellLook> &looks,
                   NumberFormatStyles &styles) {
  if (look.columns.empty()) return;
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
    AppendOutline(out, column.outline_level, column.collapsed);
    out += "/>";
  }
  out += "</cols>";
}

void AppendAutofilter(std::string &out, const SheetLook &look) {
  if (!look.autofilter) return;
  const Autofilter &filter = *look.autofilter;
  out += "<autoFilter ref=\"" + AreaText(filter.area) + "\"";
  if (filter.columns.empty()) {
    out += "/>";
    return;
  }
  out += ">";
  for (const FilterColumn &column : filter.columns) {
    out += "<filterColumn colId=\"" + std::to_string(column.column) + "\">";
    if (column.top) {
      out += "<top10";
      if (!column.top->top) out += " top=\"0\"";
      if (column.top->percent) out += " percent=\"1\"";
      out += " val=\"" + std::to_string(column.top->count) + "\"/>";
    } else if (column.blanks) {
      out += "<filters blank=\"1\"/>";
    } else {
      out += "<customFilters";
      if (column.all_conditions && column.conditions.size() > 1) out += " and=\"1\"";
      out += ">";
      for (const FilterCondition &condition : column.conditions) {
        out += "<customFilter";
        if (condition.op != "equal") AppendAttribute(out, "operator", condition.op);
        AppendAttribute(out, "val", condition.value);
        out += "/>";
      }
      out += "</customFilters>";
    }
    out += "</filterColumn>";
  }
  out += "</autoFilter>";
}

void AppendMergedCells(std::string &out, const SheetLook &look) {
  if (look.merged.empty()) return;
  out += "<mergeCells count=\"" + std::to_string(look.merged.size()) + "\">";
  for (const CellArea &area : look.merged) {
    out += "<mergeCell ref=\"" + CellName(area.first_row, area.first_column) + ":" +
           CellName(area.last_row, area.last_column) + "\"/>";
  }
  out += "</mergeCells>";
}

// Priorities count over the sheet's rules, the first the highest.
void AppendConditionalFormats(std::string &out, const SheetLook &look, NumberFormatStyles &styles) {
  unsigned priority = 0;
  for (const ConditionalFormat &format : look.conditional_formats) {
    out += "<conditionalFormatting sqref=\"" + Sqref(format.areas) + "\">";
    for (const ConditionalRule &rule : format.rules) {
      out += "<cfRule";
      AppendAttribute(out, "type", rule.type);
      out += " dxfId=\"" + std::to_string(styles.DifferentialFor(rule.look)) + "\" priority=\"" +
             std::to_string(++priority) + "\"";
      if (rule.type == "cellIs") AppendAttribute(out, "operator", rule.op);
      out += ">";
      for (const std::string &formula : rule.formulas)
        AppendTextElement(out, "formula", formula);
      out += "</cfRule>";
    }
    out += "</conditionalFormatting>";
  }
}

void AppendValidation(std::string &out, const DataValidation &rule) {
  out += "<dataValidation";
  if (rule.type != "none") AppendAttribute(out, "type", rule.type);
  if (rule.error_style != "stop") AppendAttribute(out, "errorStyle", rule.error_style);
  const bool compares = rule.type != "none" && rule.type != "list" && rule.type != "custom";
  if (compares && rule.op != "between") AppendAttribute(out, "operator", rule.op);
  if (rule.allow_blank) out += " allowBlank=\"1\"";
  // Named the wrong way round by the format: set, it hides the list's button.
  if (rule.hide_drop_down) out += " showDropDown=\"1\"";
  if (rule.show_input) out += " showInputMessage=\"1\"";
  if (rule.show_error) out += " showErrorMessage=\"1\"";
  for (const auto &[name, text] :
       {std::pair{"errorTitle", &rule.error_title}, std::pair{"error", &rule.error},
        std::pair{"promptTitle", &rule.prompt_title}, std::pair{"prompt", &rule.prompt}}) {
    if (!text->empty()) AppendAttribute(out, name, *text);
  }
  AppendAttribute(out, "sqref", Sqref(rule.areas));
  out += ">";
  if (!rule.formula1.empty()) AppendTextElement(out, "formula1", rule.formula1);
  if (!rule.formula2.empty()) AppendTextElement(out, "formula2", rule.formula2);
  out += "</dataValidation>";
}

void AppendValidations(std::string &out, const SheetLook &look) {
  if (look.validations.empty()) return;
  out += "<dataValidations count=\"" + std::to_string(look.validations.size()) + "\">";
  for (const DataValidation &rule : look.validations)
    AppendValidation(out, rule);
  out += "</dataValidations>";
}

void AppendHyperlinks(std::string &out, const SheetLook &look, const WorksheetLinks &links) {
  if (look.hyperlinks.empty()) return;
  out += "<hyperlinks>";
  for (std::size_t i = 0; i < look.hyperlinks.size(); ++i) {
    const Hyperlink &link = look.hyperlinks[i];
    const std::string &id = i < links.hyperlinks.size() ? links.hyperlinks[i] : std::string();
    out += "<hyperlink ref=\"" + AreaText(link.area) + "\"";
    if (!id.empty()) out += " r:id=\"" + id + "\"";
    if (!link.location.empty()) AppendAttribute(out, "location", link.location);
    if (!link.display.empty()) AppendAttribute(out, "display", link.display);
    if (!link.tooltip.empty()) AppendAttribute(out, "tooltip", link.tooltip);
    out += "/>";
  }
  out += "</hyperlinks>";
}

void AppendPrintOptions(std::string &out, const PageSetup &setup) {
  if (!setup.center_horizontally && !setup.center_vertically && !setup.gridlines &&
      !setup.headings) {
    return;
  }
  out += "<printOptions";
  if (setup.center_horizontally) out += " horizontalCentered=\"1\"";
  if (setup.center_vertically) out += " verticalCentered=\"1\"";
  if (setup.headings) out += " headings=\"1\"";
  if (setup.gridlines) out += " gridLines=\"1\"";
  out += "/>";
}

void AppendPageMargins(std::string &out, const PageMargins &margins) {
  out += "<pageMargins";
  AppendNumberAttribute(out, "left", margins.left);
  AppendNumberAttribute(out, "right", margins.right);
  AppendNumberAttribute(out, "top", margins.top);
  AppendNumberAttribute(out, "bottom", margins.bottom);
  AppendNumberAttribute(out, "header", margins.header);
  AppendNumberAttribute(out, "footer", margins.footer);
  out += "/>";
}

void AppendPageSetup(std::string &out, const PageSetup &setup) {
  std::string attributes;
  if (setup.paper_size) attributes += " paperSize=\"" + std::to_string(setup.paper_size) + "\"";
  if (setup.scale && setup.scale != 100) {
    attributes += " scale=\"" + std::to_string(setup.scale) + "\"";
  }
  if (setup.first_page_number) {
    attributes += " firstPageNumber=\"" + std::to_string(*setup.first_page_number) + "\"";
  }
  if (setup.fit_to_page && setup.fit_width != 1) {
    attributes += " fitToWidth=\"" + std::to_string(setup.fit_width) + "\"";
  }
  if (setup.fit_to_page && setup.fit_height != 1) {
    attributes += " fitToHeight=\"" + std::to_string(setup.fit_height) + "\"";
  }
  if (!setup.orientation.empty()) AppendAttribute(attributes, "orientation", setup.orientation);
  if (setup.first_page_number) attributes += " useFirstPageNumber=\"1\"";
  if (!attributes.empty()) out += "<pageSetup" + attributes + "/>";
}

void AppendHeaderFooter(std::string &out, const PageSetup &setup) {
  if (setup.header.empty() && setup.footer.empty()) return;
  out += "<headerFooter>";
  if (!setup.header.empty()) AppendTextElement(out, "oddHeader", setup.header);
  if (!setup.footer.empty()) AppendTextElement(out, "oddFooter", setup.footer);
  out += "</headerFooter>";
}

void AppendPage(std::string &out, const SheetLook &look) {
  if (!look.page_setup) {
    out += "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
           "footer=\"0.3\"/>";
    return;
  }
  AppendPrintOptions(out, *look.page_setup);
  AppendPageMargins(out, look.page_setup->margins);
  AppendPageSetup(out, *look.page_setup);
  AppendHeaderFooter(out, *look.page_setup);
}

} // namespace

std::string WorksheetXml(const Worksheet &sheet, const std::vector<CellLook> &looks,
                         SharedStringTable &strings, NumberFormatStyles &styles,
                         const WorksheetLinks &links) {
  const SheetLook &look = sheet.look;
  std::string out = kXmlDeclaration;
  out += "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
  AppendSheetProperties(out, look);
  if (!sheet.cells.empty()) {
    std::uint32_t last_column = 0;
    for (const Cell &cell : sheet.cells)
      last_column = std::max<std::uint32_t>(last_column, cell.column);
    out += "<dimension ref=\"A1:" + ColumnLetters(last_column) +
           std::to_string(sheet.cells.back().row + 1) + "\"/>";
  }
  AppendSheetView(out, look);
  AppendSheetFormat(out, look);
  AppendColumns(out, look, looks, styles);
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
      AppendOutline(out, row_look->outline_level, row_look->collapsed);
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
  AppendAutofilter(out, look);
  AppendMergedCells(out, look);
  AppendConditionalFormats(out, look, styles);
  AppendValidations(out, look);
  AppendHyperlinks(out, look, links);
  AppendPage(out, look);
  if (!links.comments_drawing.empty()) {
    out += "<legacyDrawing r:id=\"" + links.comments_drawing + "\"/>";
  }
  out += "</worksheet>";
  return out;
}

namespace {

void AppendInlineCell(std::string &out, const Cell &cell, unsigned style) {
  const CellText *text = std::get_if<CellText>(&cell.value);
  if (!text) {
    static SharedStringTable unused; // only texts go to the table, and they are written here
    AppendCell(out, cell, style, nullptr, unused);
    return;
  }
  out += "<c r=\"" + CellName(cell.row, cell.column) + "\"";
  if (style) out += " s=\"" + std::to_string(style) + "\"";
  out += " t=\"inlineStr\"><is><t xml:space=\"preserve\">";
  AppendEscaped(out, text->str());
  out += "</t></is></c>";
}

} // namespace

std::string AddedWorksheetXml(const Worksheet &sheet, const std::vector<CellLook> &looks,
                              StylesAppender &styles) {
  std::string out = kXmlDeclaration;
  out += "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
  AppendSheetView(out, sheet.look);
  if (!sheet.look.columns.empty()) {
    out += "<cols>";
    for (const ColumnLook &column : sheet.look.columns) {
      out += "<col min=\"" + std::to_string(column.first + 1) + "\" max=\"" +
             std::to_string(column.last + 1) + "\" width=\"";
      AppendNumber(out, column.width);
      out += "\" customWidth=\"1\"/>";
    }
    out += "</cols>";
  }
  out += "<sheetData>";
  const bool has_looks = sheet.looks.size() == sheet.cells.size();
  for (std::size_t i = 0; i < sheet.cells.size();) {
    const std::uint32_t row = sheet.cells[i].row;
    out += "<row r=\"" + std::to_string(row + 1) + "\">";
    for (; i < sheet.cells.size() && sheet.cells[i].row == row; ++i) {
      const std::size_t look = has_looks ? sheet.looks[i] : looks.size();
      AppendInlineCell(out, sheet.cells[i], look < looks.size() ? styles.StyleFor(looks[look]) : 0);
    }
    out += "</row>";
  }
  out += "</sheetData></worksheet>";
  return out;
}

} // namespace trevallo::workbook
