#include "workbook/docx/word_parts_writer.h"

#include "workbook/xml/xml_text.h"

namespace trevallo::workbook {

namespace {

constexpr const char *kMain = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// A paragraph style: its id and name, the style it is based on, then its paragraph and run
// properties as written.
std::string Style(const char *id, const char *name, const char *paragraph, const char *run) {
  return std::string("<w:style w:type=\"paragraph\" w:styleId=\"") + id + "\"><w:name w:val=\"" +
         name + "\"/><w:basedOn w:val=\"Normal\"/><w:qFormat/><w:pPr>" + paragraph +
         "</w:pPr><w:rPr>" + run + "</w:rPr></w:style>";
}

} // namespace

std::string StylesPartXml() {
  std::string xml = kXmlDeclaration;
  xml += std::string("<w:styles xmlns:w=\"") + kMain + "\">";
  // Song for Chinese, Times New Roman for Latin letters and digits, 10.5 points (五号).
  xml += "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Times New Roman\" "
         "w:hAnsi=\"Times New Roman\" w:eastAsia=\"宋体\" w:cs=\"Times New Roman\"/>"
         "<w:sz w:val=\"21\"/><w:szCs w:val=\"21\"/><w:lang w:val=\"en-US\" "
         "w:eastAsia=\"zh-CN\"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:spacing "
         "w:after=\"0\" w:line=\"300\" w:lineRule=\"auto\"/></w:pPr></w:pPrDefault>"
         "</w:docDefaults>";
  xml += "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name "
         "w:val=\"Normal\"/><w:qFormat/></w:style>";
  xml += Style("Title", "Title", "<w:jc w:val=\"center\"/>",
               "<w:rFonts w:eastAsia=\"黑体\"/><w:b/><w:sz w:val=\"52\"/><w:szCs w:val=\"52\"/>");
  xml += Style("Heading1", "heading 1",
               "<w:keepNext/><w:spacing w:before=\"240\" w:after=\"240\"/><w:jc "
               "w:val=\"center\"/><w:outlineLvl w:val=\"0\"/>",
               "<w:rFonts w:eastAsia=\"黑体\"/><w:b/><w:sz w:val=\"32\"/><w:szCs w:val=\"32\"/>");
  xml += Style("CoverLine", "Cover Line",
               "<w:spacing w:before=\"120\" w:after=\"120\"/><w:ind "
               "w:left=\"2268\"/>",
               "<w:sz w:val=\"30\"/><w:szCs w:val=\"30\"/>");
  xml += Style("Caption", "caption", "<w:spacing w:before=\"120\" w:after=\"120\"/>",
               "<w:sz w:val=\"21\"/><w:szCs w:val=\"21\"/>");
  xml += Style("TableofFigures", "table of figures",
               "<w:tabs><w:tab w:val=\"right\" w:leader=\"dot\" w:pos=\"9638\"/></w:tabs>", "");
  xml +=
      Style("TableTitle", "Table Title", "<w:spacing w:before=\"240\" w:after=\"120\"/>", "<w:b/>");
  xml += Style("TableText", "Table Text", "<w:spacing w:line=\"240\" w:lineRule=\"auto\"/>",
               "<w:sz w:val=\"18\"/><w:szCs w:val=\"18\"/>");
  xml += Style("Footer", "footer", "<w:jc w:val=\"center\"/>",
               "<w:sz w:val=\"18\"/><w:szCs w:val=\"18\"/>");
  xml += "</w:styles>";
  return xml;
}

std::string SettingsPartXml() {
  // The list of figures and the figure numbers are fields: Word fills them in when it opens the
  // document, so that the list's page numbers are the pages as Word lays them out.
  return std::string(kXmlDeclaration) + "<w:settings xmlns:w=\"" + kMain +
         "\"><w:defaultTabStop w:val=\"420\"/><w:characterSpacingControl "
         "w:val=\"compressPunctuation\"/><w:updateFields w:val=\"true\"/></w:settings>";
}

std::string FooterPartXml() {
  return std::string(kXmlDeclaration) + "<w:ftr xmlns:w=\"" + kMain +
         "\"><w:p><w:pPr><w:pStyle w:val=\"Footer\"/></w:pPr><w:r><w:t xml:space=\"preserve\">"
         "第 </w:t></w:r><w:fldSimple w:instr=\" PAGE \\* ARABIC \"><w:r><w:t>1</w:t></w:r>"
         "</w:fldSimple><w:r><w:t xml:space=\"preserve\"> 页</w:t></w:r></w:p></w:ftr>";
}

} // namespace trevallo::workbook
