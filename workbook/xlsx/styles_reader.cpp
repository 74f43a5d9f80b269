#include "workbook/xlsx/styles_reader.h"

#include <map>

#include "workbook/model/number_format.h"
#include "workbook/text/ascii_case.h"
#include "workbook/xml/xml_nodes.h"
#include "workbook/xml/xml_reader.h"

namespace trevallo::workbook {

CellStyles ParseCellStyles(std::string &xml, const std::string &path,
                           const std::string &part_name) {
  pugi::xml_document doc;
  ParseXmlPart(doc, xml, path, part_name);
  const pugi::xml_node root = doc.document_element();
  std::map<unsigned, std::string> custom; // numFmtId → its code
  for (pugi::xml_node fmt : Child(root, "numFmts").children()) {
    if (LocalName(fmt) != "numFmt") continue;
    custom[fmt.attribute("numFmtId").as_uint()] = fmt.attribute("formatCode").value();
  }
  CellStyles styles;
  for (pugi::xml_node xf : Child(root, "cellXfs").children()) {
    if (LocalName(xf) != "xf") continue;
    const unsigned id = xf.attribute("numFmtId").as_uint();
    auto it = custom.find(id);
    styles.date_styles.push_back(it != custom.end() ? IsDateFormatCode(it->second)
                                                    : IsBuiltInDateFormat(id));
    std::string code = it != custom.end() ? it->second : BuiltInFormatCode(id);
    if (EqualsIgnoringAsciiCase(code, "General")) code.clear();
    styles.format_codes.push_back(std::move(code));
  }
  return styles;
}

} // namespace trevallo::workbook
