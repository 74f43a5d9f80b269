#include "workbook/xml/xml_writer.h"

namespace trevallo::workbook {

namespace {

struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void *data, size_t size) override {
    out.append(static_cast<const char *>(data), size);
  }
};

} // namespace

std::string WrittenXml(pugi::xml_document &document) {
  pugi::xml_node declaration = document.first_child();
  if (declaration.type() != pugi::node_declaration) {
    declaration = document.prepend_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("standalone") = "yes";
  }
  pugi::xml_attribute encoding = declaration.attribute("encoding");
  if (!encoding) {
    const pugi::xml_attribute version = declaration.attribute("version");
    encoding = version ? declaration.insert_attribute_after("encoding", version)
                       : declaration.append_attribute("encoding");
  }
  encoding.set_value("UTF-8");
  StringWriter writer;
  document.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return writer.out;
}

} // namespace trevallo::workbook
