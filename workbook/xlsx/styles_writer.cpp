#include "workbook/xlsx/styles_writer.h"

#include "workbook/xml/xml_text.h"

namespace trevallo::workbook {

unsigned NumberFormatStyles::StyleFor(const std::string &code) {
  if (code.empty() || code == "General") return 0;
  auto [it, added] = index_.emplace(code, static_cast<unsigned>(codes_.size() + 1));
  if (added) codes_.push_back(code);
  return it->second;
}

namespace {

void AppendNumFmts(std::string &out, const std::vector<std::string> &codes) {
  if (codes.empty()) return;
  out += "<numFmts count=\"" + std::to_string(codes.size()) + "\">";
  for (std::size_t i = 0; i < codes.size(); ++i) {
    out += "<numFmt numFmtId=\"" + std::to_string(164 + i) + "\" formatCode=\"";
    AppendEscaped(out, codes[i]);
    out += "\"/>";
  }
  out += "</numFmts>";
}

void AppendCellXfs(std::string &out, std::size_t custom) {
  out += "<cellXfs count=\"" + std::to_string(custom + 1) + "\">";
  out += "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";
  for (std::size_t i = 0; i < custom; ++i) {
    out += "<xf numFmtId=\"" + std::to_string(164 + i) +
           "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>";
  }
  out += "</cellXfs>";
}

} // namespace

std::string NumberFormatStyles::ToXml() const {
  std::string out = kXmlDeclaration;
  out += "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
  AppendNumFmts(out, codes_);
  out += "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/>"
         "</font></fonts>";
  out += "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
         "patternType=\"gray125\"/></fill></fills>";
  out += "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border>"
         "</borders>";
  out += "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
         "</cellStyleXfs>";
  AppendCellXfs(out, codes_.size());
  out += "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"
         "</cellStyles>";
  out += "</styleSheet>";
  return out;
}

} // namespace trevallo::workbook
