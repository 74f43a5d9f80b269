#include "workbook/xlsx/comments_writer.h"

#include <map>

#include "workbook/model/cell_reference.h"
#include "workbook/xml/xml_text.h"

namespace trevallo::workbook {

std::string CommentsXml(const std::vector<CellComment> &comments) {
  std::map<std::string, std::size_t> author_index;
  std::vector<const std::string *> authors;
  for (const CellComment &comment : comments) {
    auto [it, added] = author_index.emplace(comment.author, authors.size());
    if (added) authors.push_back(&it->first);
  }
  std::string out = kXmlDeclaration;
  out += "<comments xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><authors>";
  for (const std::string *author : authors) {
    out += "<author>";
    AppendEscaped(out, *author);
    out += "</author>";
  }
  out += "</authors><commentList>";
  for (const CellComment &comment : comments) {
    out += "<comment ref=\"" + ColumnLetters(comment.column) + std::to_string(comment.row + 1) +
           "\" authorId=\"" + std::to_string(author_index[comment.author]) +
           "\"><text><t xml:space=\"preserve\">";
    AppendEscaped(out, comment.text);
    out += "</t></text></comment>";
  }
  out += "</commentList></comments>";
  return out;
}

std::string CommentsVml(const std::vector<CellComment> &comments, unsigned drawing_number) {
  std::string out = "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" "
                    "xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
                    "xmlns:x=\"urn:schemas-microsoft-com:office:excel\">"
                    "<o:shapelayout v:ext=\"edit\"><o:idmap v:ext=\"edit\" data=\"" +
                    std::to_string(drawing_number) +
                    "\"/></o:shapelayout>"
                    "<v:shapetype id=\"_x0000_t202\" coordsize=\"21600,21600\" o:spt=\"202\" "
                    "path=\"m,l,21600r21600,l21600,xe\"><v:stroke joinstyle=\"miter\"/>"
                    "<v:path gradientshapeok=\"t\" o:connecttype=\"rect\"/></v:shapetype>";
  // Each drawing owns the shape ids from 1024 times its number.
  unsigned id = drawing_number * 1024 + 1;
  for (const CellComment &comment : comments) {
    const std::string row = std::to_string(comment.row);
    const std::string column = std::to_string(comment.column);
    out += "<v:shape id=\"_x0000_s" + std::to_string(id++) +
           "\" type=\"#_x0000_t202\" style=\"position:absolute;margin-left:59.25pt;"
           "margin-top:1.5pt;width:108pt;height:59.25pt;z-index:1;visibility:hidden\" "
           "fillcolor=\"#ffffe1\" o:insetmode=\"auto\"><v:fill color2=\"#ffffe1\"/>"
           "<v:shadow on=\"t\" color=\"black\" obscured=\"t\"/><v:path o:connecttype=\"none\"/>"
           "<v:textbox style=\"mso-direction-alt:auto\"><div style=\"text-align:left\"/>"
           "</v:textbox><x:ClientData ObjectType=\"Note\"><x:MoveWithCells/><x:SizeWithCells/>"
           "<x:Anchor>" +
           std::to_string(comment.column + 1) + ", 15, " + row + ", 2, " +
           std::to_string(comment.column + 3) + ", 15, " + std::to_string(comment.row + 4) +
           ", 16</x:Anchor><x:AutoFill>False</x:AutoFill><x:Row>" + row + "</x:Row><x:Column>" +
           column + "</x:Column></x:ClientData></v:shape>";
  }
  out += "</xml>";
  return out;
}

} // namespace trevallo::workbook
