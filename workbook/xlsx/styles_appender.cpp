#include "workbook/xlsx/styles_appender.h"

#include <algorithm>

#include "workbook/model/errors.h"
#include "workbook/xml/xml_nodes.h"
#include "workbook/xml/xml_reader.h"
#include "workbook/xml/xml_text.h"
#include "workbook/xml/xml_writer.h"

namespace trevallo::workbook {

namespace {

const ChildOrder kStyleSheetOrder = {"numFmts",      "fonts",   "fills",      "borders",
                                     "cellStyleXfs", "cellXfs", "cellStyles", "dxfs",
                                     "tableStyles",  "colors",  "extLst"};

// A package without a styles part: what every cell then has (Calibri 11, no fill, no border).
constexpr const char *kMinimalStyles =
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
    "</cellStyleXfs><cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
    "borderId=\"0\" xfId=\"0\"/></cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "</styleSheet>";

// pugixml knows no namespaces: elements written unprefixed into a part whose elements carry a
// prefix take that prefix.
void Prefix(pugi::xml_node node, const std::string &prefix) {
  if (node.type() != pugi::node_element) return;
  node.set_name((prefix + node.name()).c_str());
  for (pugi::xml_node child : node.children())
    Prefix(child, prefix);
}

std::size_t ElementCount(const pugi::xml_node &list) {
  std::size_t count = 0;
  for (pugi::xml_node child = list.first_child(); child; child = child.next_sibling())
    count += child.type() == pugi::node_element;
  return count;
}

void AppendSide(std::string &out, const char *element, const BorderSide &side) {
  out += std::string("<") + element;
  if (!side.style.empty()) out += " style=\"" + Escaped(side.style) + "\"";
  if (side.color.empty()) {
    out += side.style.empty() ? "/>" : "><color auto=\"1\"/></" + std::string(element) + ">";
  } else {
    out += "><color rgb=\"FF" + Escaped(side.color) + "\"/></" + std::string(element) + ">";
  }
}

std::string BorderXml(const BorderLook &border) {
  std::string out = "<border>";
  AppendSide(out, "left", border.left);
  AppendSide(out, "right", border.right);
  AppendSide(out, "top", border.top);
  AppendSide(out, "bottom", border.bottom);
  return out + "<diagonal/></border>";
}

} // namespace

StylesAppender::StylesAppender(std::string xml, const std::string &path, const std::string &part)
    : buffer_(xml.empty() ? std::string(kMinimalStyles) : std::move(xml)) {
  ParseXmlPart(document_, buffer_, path, part);
  const pugi::xml_node root = document_.document_element();
  if (LocalName(root) != "styleSheet") {
    throw FileFormatError(path, part + " 不是样式部件");
  }
  const std::string qualified(root.name());
  const std::size_t colon = qualified.find(':');
  if (colon != std::string::npos) prefix_ = qualified.substr(0, colon + 1);
  for (pugi::xml_node format : Child(root, "numFmts").children()) {
    const unsigned id = Attribute(format, "numFmtId").as_uint();
    next_format_id_ = std::max(next_format_id_, id + 1);
  }
}

pugi::xml_node StylesAppender::List(const char *name) {
  return EnsureChild(document_.document_element(), prefix_ + name, kStyleSheetOrder);
}

// Appends `element` (written without a prefix; the part's default namespace is SpreadsheetML's
// in every writer we know) to the list and returns its index there; the count follows.
std::size_t StylesAppender::Append(const char *list, const std::string &element) {
  pugi::xml_node node = List(list);
  const std::size_t index = ElementCount(node);
  node.append_buffer(element.data(), element.size());
  if (!prefix_.empty()) Prefix(node.last_child(), prefix_);
  pugi::xml_attribute count = node.attribute("count");
  if (!count) count = node.append_attribute("count");
  count.set_value(static_cast<unsigned long long>(index + 1));
  return index;
}

unsigned StylesAppender::StyleFor(const CellLook &look) {
  if (look.number_format.empty() && look.border == BorderLook{}) return 0;
  unsigned format = 0;
  if (!look.number_format.empty()) {
    auto [it, added] = formats_.try_emplace(look.number_format, next_format_id_);
    if (added) {
      ++next_format_id_;
      Append("numFmts", "<numFmt numFmtId=\"" + std::to_string(it->second) + "\" formatCode=\"" +
                            Escaped(look.number_format) + "\"/>");
    }
    format = it->second;
  }
  std::size_t border = 0;
  if (!(look.border == BorderLook{})) {
    auto it = borders_.find(look.border);
    if (it == borders_.end()) {
      it = borders_.emplace(look.border, Append("borders", BorderXml(look.border))).first;
    }
    border = it->second;
  }
  auto it = cell_formats_.find({format, border});
  if (it != cell_formats_.end()) return it->second;
  std::string xf = "<xf numFmtId=\"" + std::to_string(format) +
                   "\" fontId=\"0\" fillId=\"0\" borderId=\"" + std::to_string(border) +
                   "\" xfId=\"0\"";
  if (format) xf += " applyNumberFormat=\"1\"";
  if (border) xf += " applyBorder=\"1\"";
  xf += "/>";
  const auto index = static_cast<unsigned>(Append("cellXfs", xf));
  cell_formats_.emplace(std::tuple{format, border}, index);
  return index;
}

std::string StylesAppender::ToXml() { return WrittenXml(document_); }

} // namespace trevallo::workbook
