#include "workbook/docx/document_part_writer.h"

#include <algorithm>
#include <cmath>

#include <pugixml.hpp>

#include "workbook/xml/xml_writer.h"

namespace trevallo::workbook {

namespace {

using pugi::xml_node;

constexpr double kTwipsPerMm = 1440 / 25.4;
constexpr long long kEmuPerMm = 36000;
// The list of figures is a field Word fills in on opening (settings.xml asks it to); what is
// written in it beforehand is what a reader that does not update fields shows. Its page numbers
// are counted as a page holds this many entries.
constexpr std::size_t kEntriesPerPage = 36;

std::string Twips(double mm) { return std::to_string(std::lround(mm * kTwipsPerMm)); }

xml_node Child(xml_node parent, const char *name) { return parent.append_child(name); }

void Set(xml_node node, const char *name, const std::string &value) {
  node.append_attribute(name).set_value(value.c_str());
}

xml_node Valued(xml_node parent, const char *name, const std::string &value) {
  xml_node node = Child(parent, name);
  Set(node, "w:val", value);
  return node;
}

// A paragraph's properties, children in schema order: style, keep with the next, page break
// before, alignment.
struct Look {
  const char *style = nullptr;
  bool keep_next = false;
  bool page_break = false;
  const char *align = nullptr;
};

xml_node Paragraph(xml_node parent, const Look &look) {
  xml_node p = Child(parent, "w:p");
  if (!look.style && !look.keep_next && !look.page_break && !look.align) return p;
  xml_node properties = Child(p, "w:pPr");
  if (look.style) Valued(properties, "w:pStyle", look.style);
  if (look.keep_next) Child(properties, "w:keepNext");
  if (look.page_break) Child(properties, "w:pageBreakBefore");
  if (look.align) Valued(properties, "w:jc", look.align);
  return p;
}

// XML 1.0 holds no control character but tab and line ends: a text given from the command line
// may have one, which is dropped rather than made into a document no reader opens.
std::string Printable(const std::string &text) {
  std::string kept;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 || c == '\t')
      kept += c;
    else if (c == '\n' || c == '\r')
      kept += ' ';
  }
  return kept;
}

xml_node Run(xml_node p, const std::string &text, bool bold = false) {
  xml_node r = Child(p, "w:r");
  if (bold) Child(Child(r, "w:rPr"), "w:b");
  xml_node t = Child(r, "w:t");
  Set(t, "xml:space", "preserve");
  t.text().set(Printable(text).c_str());
  return r;
}

void Tab(xml_node p) { Child(Child(p, "w:r"), "w:tab"); }

void FieldChar(xml_node p, const char *type) {
  Set(Child(Child(p, "w:r"), "w:fldChar"), "w:fldCharType", type);
}

void Instruction(xml_node p, const std::string &instruction) {
  xml_node t = Child(Child(p, "w:r"), "w:instrText");
  Set(t, "xml:space", "preserve");
  t.text().set(instruction.c_str());
}

// A field of one run's result, in place: its instruction and the result shown until updated.
void SimpleField(xml_node p, const std::string &instruction, const std::string &result) {
  xml_node field = Child(p, "w:fldSimple");
  Set(field, "w:instr", instruction);
  Run(field, result);
}

void Cover(xml_node body, const WordCover &cover) {
  for (int i = 0; i < 6; ++i)
    Paragraph(body, {});
  Run(Paragraph(body, {.style = "Title", .align = "center"}), cover.title);
  for (int i = 0; i < 3; ++i)
    Paragraph(body, {});
  for (const auto &[label, value] : cover.facts) {
    xml_node p = Paragraph(body, {.style = "CoverLine"});
    Run(p, label + "：", true);
    Run(p, value);
  }
  for (int i = 0; i < 4; ++i)
    Paragraph(body, {});
  for (const auto &[label, name] : cover.people) {
    xml_node p = Paragraph(body, {.style = "CoverLine"});
    Run(p, label + "：", true);
    Run(p, name);
  }
}

std::string CaptionText(const WordFigure &figure) {
  return figure.caption_before + std::to_string(figure.number) + figure.caption_after;
}

void ListOfFigures(xml_node body, const WordReport &report) {
  Run(Paragraph(body, {.style = "Heading1", .page_break = true}), report.figures_heading);
  const std::size_t count = report.figures.size();
  const std::size_t list_pages =
      std::max<std::size_t>(1, (count + kEntriesPerPage - 1) / kEntriesPerPage);
  xml_node p = Paragraph(body, {.style = "TableofFigures"});
  FieldChar(p, "begin");
  Instruction(p, " TOC \\h \\z \\c \"图\" ");
  FieldChar(p, "separate");
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) p = Paragraph(body, {.style = "TableofFigures"});
    Run(p, CaptionText(report.figures[i]));
    Tab(p);
    Run(p, std::to_string(2 + list_pages + i)); // the cover, the list, then a figure a page
  }
  FieldChar(p, "end");
}

void Picture(xml_node p, const WordFigure &figure, std::size_t number, const std::string &id) {
  const std::string cx = std::to_string(std::llround(figure.width_mm * kEmuPerMm));
  const std::string cy = std::to_string(std::llround(figure.height_mm * kEmuPerMm));
  xml_node inline_ = Child(Child(Child(p, "w:r"), "w:drawing"), "wp:inline");
  for (const char *distance : {"distT", "distB", "distL", "distR"})
    Set(inline_, distance, "0");
  xml_node extent = Child(inline_, "wp:extent");
  Set(extent, "cx", cx);
  Set(extent, "cy", cy);
  xml_node properties = Child(inline_, "wp:docPr");
  Set(properties, "id", std::to_string(number));
  Set(properties, "name", "图片 " + std::to_string(number));
  Set(Child(Child(inline_, "wp:cNvGraphicFramePr"), "a:graphicFrameLocks"), "noChangeAspect", "1");
  xml_node data = Child(Child(inline_, "a:graphic"), "a:graphicData");
  Set(data, "uri", "http://schemas.openxmlformats.org/drawingml/2006/picture");
  xml_node pic = Child(data, "pic:pic");
  xml_node names = Child(pic, "pic:nvPicPr");
  xml_node name = Child(names, "pic:cNvPr");
  Set(name, "id", "0");
  Set(name, "name", "figure" + std::to_string(number) + ".png");
  Child(names, "pic:cNvPicPr");
  xml_node fill = Child(pic, "pic:blipFill");
  Set(Child(fill, "a:blip"), "r:embed", id);
  Child(Child(fill, "a:stretch"), "a:fillRect");
  xml_node shape = Child(pic, "pic:spPr");
  xml_node frame = Child(shape, "a:xfrm");
  xml_node offset = Child(frame, "a:off");
  Set(offset, "x", "0");
  Set(offset, "y", "0");
  xml_node size = Child(frame, "a:ext");
  Set(size, "cx", cx);
  Set(size, "cy", cy);
  Set(Child(shape, "a:prstGeom"), "prst", "rect");
  Child(shape.child("a:prstGeom"), "a:avLst");
}

// The figures, one a page, each captioned under it; returns the last paragraph written.
xml_node Figures(xml_node body, const WordReport &report, const std::vector<std::string> &ids) {
  xml_node last;
  int previous = 0;
  for (std::size_t i = 0; i < report.figures.size(); ++i) {
    const WordFigure &figure = report.figures[i];
    xml_node p = Paragraph(body, {.keep_next = true, .page_break = true, .align = "center"});
    Picture(p, figure, i + 1, ids.at(i));
    last = Paragraph(body, {.style = "Caption", .align = "center"});
    Run(last, figure.caption_before);
    std::string instruction = " SEQ 图 \\* ARABIC ";
    if (figure.number != previous + 1) instruction += "\\r " + std::to_string(figure.number) + " ";
    SimpleField(last, instruction, std::to_string(figure.number));
    Run(last, figure.caption_after);
    previous = figure.number;
  }
  return last;
}

void Borders(xml_node properties) {
  xml_node borders = Child(properties, "w:tblBorders");
  for (const char *side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
    xml_node border = Valued(borders, side, "single");
    Set(border, "w:sz", "4");
    Set(border, "w:space", "0");
    Set(border, "w:color", "000000");
  }
}

void Cell(xml_node row, double width_mm, int span, const std::string &text, const char *align,
          bool head) {
  xml_node cell = Child(row, "w:tc");
  xml_node properties = Child(cell, "w:tcPr");
  xml_node width = Child(properties, "w:tcW");
  Set(width, "w:w", Twips(width_mm));
  Set(width, "w:type", "dxa");
  if (span > 1) Valued(properties, "w:gridSpan", std::to_string(span));
  if (head) {
    xml_node shading = Valued(properties, "w:shd", "clear");
    Set(shading, "w:color", "auto");
    Set(shading, "w:fill", "E8EEF6");
  }
  Valued(properties, "w:vAlign", "center");
  Run(Paragraph(cell, {.style = "TableText", .align = align}), text, head);
}

void Table(xml_node body, const WordTable &table) {
  Run(Paragraph(body, {.style = "TableTitle", .keep_next = true, .align = "center"}), table.title);
  const std::size_t columns = table.heads.size();
  std::vector<double> widths = table.widths_mm;
  const double text_width = (kA4LongTwips - 2 * kMarginTwips) / kTwipsPerMm;
  if (widths.size() != columns)
    widths.assign(columns, text_width / std::max<std::size_t>(1, columns));
  xml_node t = Child(body, "w:tbl");
  xml_node properties = Child(t, "w:tblPr");
  xml_node width = Child(properties, "w:tblW");
  Set(width, "w:w", "0");
  Set(width, "w:type", "auto");
  Valued(properties, "w:jc", "center");
  Borders(properties);
  Set(Child(properties, "w:tblLayout"), "w:type", "fixed");
  xml_node grid = Child(t, "w:tblGrid");
  for (double w : widths)
    Set(Child(grid, "w:gridCol"), "w:w", Twips(w));
  xml_node head = Child(t, "w:tr");
  xml_node head_properties = Child(head, "w:trPr");
  Child(head_properties, "w:cantSplit");
  Child(head_properties, "w:tblHeader"); // repeated on every page the table runs over
  for (std::size_t c = 0; c < columns; ++c)
    Cell(head, widths[c], 1, table.heads[c], "center", true);
  for (const WordTableRow &row : table.rows) {
    xml_node tr = Child(t, "w:tr");
    Child(Child(tr, "w:trPr"), "w:cantSplit");
    Cell(tr, widths.empty() ? 0 : widths[0], 1, row.label, "left", false);
    if (!row.note.empty() && columns > 1) {
      double rest = 0;
      for (std::size_t c = 1; c < columns; ++c)
        rest += widths[c];
      Cell(tr, rest, static_cast<int>(columns - 1), row.note, "center", false);
      continue;
    }
    for (std::size_t c = 1; c < columns; ++c) {
      const WordTableCell cell = c - 1 < row.cells.size() ? row.cells[c - 1] : WordTableCell{};
      Cell(tr, widths[c], 1, cell.text, cell.number ? "right" : "center", false);
    }
  }
}

// A section's page: A4 upright or across, the margins, the footer.
void Section(xml_node parent, bool across, const std::string &footer_id) {
  xml_node section = Child(parent, "w:sectPr");
  xml_node footer = Child(section, "w:footerReference");
  Set(footer, "w:type", "default");
  Set(footer, "r:id", footer_id);
  xml_node size = Child(section, "w:pgSz");
  Set(size, "w:w", std::to_string(across ? kA4LongTwips : kA4ShortTwips));
  Set(size, "w:h", std::to_string(across ? kA4ShortTwips : kA4LongTwips));
  if (across) Set(size, "w:orient", "landscape");
  xml_node margins = Child(section, "w:pgMar");
  for (const char *side : {"w:top", "w:right", "w:bottom", "w:left"})
    Set(margins, side, std::to_string(kMarginTwips));
  Set(margins, "w:header", "567");
  Set(margins, "w:footer", "567");
  Set(margins, "w:gutter", "0");
}

// The properties of a paragraph, made if it has none: a section break ends it.
xml_node PropertiesOf(xml_node p) {
  xml_node properties = p.child("w:pPr");
  return properties ? properties : p.prepend_child("w:pPr");
}

} // namespace

std::string DocumentPartXml(const WordReport &report, const std::vector<std::string> &figure_ids,
                            const std::string &footer_id) {
  pugi::xml_document document;
  xml_node root = Child(document, "w:document");
  Set(root, "xmlns:w", "http://schemas.openxmlformats.org/wordprocessingml/2006/main");
  Set(root, "xmlns:r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships");
  Set(root, "xmlns:wp", "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing");
  Set(root, "xmlns:a", "http://schemas.openxmlformats.org/drawingml/2006/main");
  Set(root, "xmlns:pic", "http://schemas.openxmlformats.org/drawingml/2006/picture");
  xml_node body = Child(root, "w:body");
  Cover(body, report.cover);
  ListOfFigures(body, report);
  xml_node last = Figures(body, report, figure_ids);
  // The upright section ends with the last caption (or the list): the tables go across.
  if (!last) last = body.last_child();
  Section(PropertiesOf(last), false, footer_id);
  Run(Paragraph(body, {.style = "Heading1"}), report.tables_heading);
  for (const WordTable &table : report.tables) {
    Table(body, table);
    Paragraph(body, {}); // two tables side by side would be one
  }
  Section(body, true, footer_id);
  return WrittenXml(document);
}

} // namespace trevallo::workbook
