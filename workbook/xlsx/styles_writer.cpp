#include "workbook/xlsx/styles_writer.h"

#include <charconv>

#include "workbook/xml/xml_text.h"

namespace trevallo::workbook {
namespace {

std::string Number(double value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, ec == std::errc() ? end : buffer);
}

std::string Attribute(const char *name, const std::string &value) {
  std::string out = std::string(" ") + name + "=\"";
  AppendEscaped(out, value);
  return out + "\"";
}

void AppendColor(std::string &out, const char *element, const std::string &rgb) {
  if (!rgb.empty()) out += std::string("<") + element + " rgb=\"FF" + rgb + "\"/>";
}

void AppendFont(std::string &out, const FontLook &font) {
  out += "<font>";
  if (font.bold) out += "<b/>";
  if (font.italic) out += "<i/>";
  if (font.strike) out += "<strike/>";
  if (!font.underline.empty()) {
    out += font.underline == "single" ? "<u/>" : "<u" + Attribute("val", font.underline) + "/>";
  }
  if (!font.vertical.empty()) out += "<vertAlign" + Attribute("val", font.vertical) + "/>";
  out += "<sz val=\"" + Number(font.points) + "\"/>";
  AppendColor(out, "color", font.color);
  out += "<name" + Attribute("val", font.name) + "/>";
  out += "</font>";
}

void AppendFill(std::string &out, const FillLook &fill) {
  out +=
      "<fill><patternFill patternType=\"" + (fill.pattern.empty() ? "none" : fill.pattern) + "\"";
  if (fill.foreground.empty() && fill.background.empty()) {
    out += "/></fill>";
    return;
  }
  out += ">";
  AppendColor(out, "fgColor", fill.foreground);
  AppendColor(out, "bgColor", fill.background);
  out += "</patternFill></fill>";
}

void AppendSide(std::string &out, const char *element, const BorderSide &side) {
  if (side.style.empty()) {
    out += std::string("<") + element + "/>";
    return;
  }
  out += std::string("<") + element + Attribute("style", side.style) + ">";
  AppendColor(out, "color", side.color);
  out += std::string("</") + element + ">";
}

void AppendBorder(std::string &out, const BorderLook &border) {
  out += "<border>";
  AppendSide(out, "left", border.left);
  AppendSide(out, "right", border.right);
  AppendSide(out, "top", border.top);
  AppendSide(out, "bottom", border.bottom);
  out += "<diagonal/></border>";
}

void AppendAlignment(std::string &out, const AlignmentLook &alignment) {
  out += "<alignment";
  if (!alignment.horizontal.empty()) out += Attribute("horizontal", alignment.horizontal);
  if (!alignment.vertical.empty()) out += Attribute("vertical", alignment.vertical);
  if (alignment.rotation) out += " textRotation=\"" + std::to_string(alignment.rotation) + "\"";
  if (alignment.wrap) out += " wrapText=\"1\"";
  if (alignment.indent) out += " indent=\"" + std::to_string(alignment.indent) + "\"";
  if (alignment.shrink) out += " shrinkToFit=\"1\"";
  out += "/>";
}

// A differential format: only what the look sets, in the schema's order (font, fill, border).
void AppendDifferential(std::string &out, const DifferentialLook &look) {
  out += "<dxf>";
  if (look.bold || look.italic || look.strike || !look.font_color.empty()) {
    out += "<font>";
    if (look.bold) out += *look.bold ? "<b/>" : "<b val=\"0\"/>";
    if (look.italic) out += *look.italic ? "<i/>" : "<i val=\"0\"/>";
    if (look.strike) out += *look.strike ? "<strike/>" : "<strike val=\"0\"/>";
    AppendColor(out, "color", look.font_color);
    out += "</font>";
  }
  if (look.has_fill) {
    out += "<fill><patternFill";
    if (!look.fill.pattern.empty()) out += Attribute("patternType", look.fill.pattern);
    out += ">";
    AppendColor(out, "fgColor", look.fill.foreground);
    AppendColor(out, "bgColor", look.fill.background);
    out += "</patternFill></fill>";
  }
  const BorderLook &border = look.border;
  if (!(border == BorderLook{})) AppendBorder(out, border);
  out += "</dxf>";
}

} // namespace

NumberFormatStyles::NumberFormatStyles() {
  FontLook calibri;
  calibri.name = "Calibri";
  calibri.points = 11;
  fonts_.push_back(calibri);
  font_index_[calibri] = 0;
  // Fills 0 and 1 are fixed by the format: none and gray125.
  fills_.push_back(FillLook{});
  fills_.push_back(FillLook{"gray125", "", ""});
  fill_index_[fills_[0]] = 0;
  fill_index_[fills_[1]] = 1;
  borders_.push_back(BorderLook{});
  border_index_[borders_[0]] = 0;
  xfs_.push_back(Xf{});
  xf_index_[xfs_[0]] = 0;
}

void NumberFormatStyles::SetDefaultFont(const FontLook &font) {
  font_index_.erase(fonts_.front());
  fonts_.front() = font;
  font_index_[font] = 0;
}

template <class T>
std::size_t NumberFormatStyles::IndexIn(std::vector<T> &list, std::map<T, std::size_t> &index,
                                        const T &item) {
  auto [it, added] = index.emplace(item, list.size());
  if (added) list.push_back(item);
  return it->second;
}

unsigned NumberFormatStyles::StyleFor(const std::string &code) {
  CellLook look;
  look.number_format = code;
  look.font = fonts_.front();
  return StyleFor(look);
}

NumberFormatStyles::Xf NumberFormatStyles::XfOf(const CellLook &look) {
  Xf xf;
  if (!look.number_format.empty() && look.number_format != "General") {
    xf.format = 164 + IndexIn(codes_, code_index_, look.number_format);
  }
  xf.font = IndexIn(fonts_, font_index_, look.font);
  xf.fill = IndexIn(fills_, fill_index_, look.fill);
  xf.border = IndexIn(borders_, border_index_, look.border);
  xf.alignment = look.alignment;
  return xf;
}

unsigned NumberFormatStyles::StyleFor(const CellLook &look) {
  Xf xf = XfOf(look);
  xf.style = look.style <= named_.size() ? look.style : 0;
  return static_cast<unsigned>(IndexIn(xfs_, xf_index_, xf));
}

unsigned NumberFormatStyles::DifferentialFor(const DifferentialLook &look) {
  differentials_.push_back(look);
  return static_cast<unsigned>(differentials_.size() - 1);
}

void NumberFormatStyles::AddNamedStyle(const NamedCellStyle &style) {
  style_xfs_.push_back(XfOf(style.look));
  named_.push_back(style);
}

// One <xf>: a named style's (in cellStyleXfs) or a cell's, which names its style and what it sets.
void NumberFormatStyles::AppendXf(std::string &out, const Xf &xf, bool of_cell) {
  out += "<xf numFmtId=\"" + std::to_string(xf.format) + "\" fontId=\"" + std::to_string(xf.font) +
         "\" fillId=\"" + std::to_string(xf.fill) + "\" borderId=\"" + std::to_string(xf.border) +
         "\"";
  if (of_cell) {
    out += " xfId=\"" + std::to_string(xf.style) + "\"";
    if (xf.format) out += " applyNumberFormat=\"1\"";
    if (xf.font) out += " applyFont=\"1\"";
    if (xf.fill) out += " applyFill=\"1\"";
    if (xf.border) out += " applyBorder=\"1\"";
  }
  if (xf.alignment.IsDefault()) {
    out += "/>";
    return;
  }
  out += of_cell ? " applyAlignment=\"1\">" : ">";
  AppendAlignment(out, xf.alignment);
  out += "</xf>";
}

std::string NumberFormatStyles::ToXml() const {
  std::string out = kXmlDeclaration;
  out += "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
  if (!codes_.empty()) {
    out += "<numFmts count=\"" + std::to_string(codes_.size()) + "\">";
    for (std::size_t i = 0; i < codes_.size(); ++i) {
      out += "<numFmt numFmtId=\"" + std::to_string(164 + i) + "\"" +
             Attribute("formatCode", codes_[i]) + "/>";
    }
    out += "</numFmts>";
  }
  out += "<fonts count=\"" + std::to_string(fonts_.size()) + "\">";
  for (const FontLook &font : fonts_)
    AppendFont(out, font);
  out += "</fonts><fills count=\"" + std::to_string(fills_.size()) + "\">";
  for (const FillLook &fill : fills_)
    AppendFill(out, fill);
  out += "</fills><borders count=\"" + std::to_string(borders_.size()) + "\">";
  for (const BorderLook &border : borders_)
    AppendBorder(out, border);
  out += "</borders>";
  out += "<cellStyleXfs count=\"" + std::to_string(style_xfs_.size() + 1) +
         "\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>";
  for (const Xf &xf : style_xfs_)
    AppendXf(out, xf, false);
  out += "</cellStyleXfs>";
  out += "<cellXfs count=\"" + std::to_string(xfs_.size()) + "\">";
  for (const Xf &xf : xfs_)
    AppendXf(out, xf, true);
  out += "</cellXfs>";
  out += "<cellStyles count=\"" + std::to_string(named_.size() + 1) +
         "\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>";
  for (std::size_t i = 0; i < named_.size(); ++i) {
    out += "<cellStyle" + Attribute("name", named_[i].name) + " xfId=\"" + std::to_string(i + 1) +
           "\"";
    // The outline levels' styles (1 and 2) would want their level too: they go as the user's.
    if (named_[i].builtin >= 3) out += " builtinId=\"" + std::to_string(named_[i].builtin) + "\"";
    out += "/>";
  }
  out += "</cellStyles>";
  if (!differentials_.empty()) {
    out += "<dxfs count=\"" + std::to_string(differentials_.size()) + "\">";
    for (const DifferentialLook &look : differentials_)
      AppendDifferential(out, look);
    out += "</dxfs>";
  }
  out += "</styleSheet>";
  return out;
}

} // namespace trevallo::workbook
