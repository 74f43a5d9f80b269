// The styles part of a package being edited, with the cell formats that sheets added to it need
// appended: the part's own fonts, fills, borders, number formats and cell formats keep their
// indices, so the cells of its own sheets look as they did.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include <pugixml.hpp>

#include "workbook/model/cell_look.h"

namespace trevallo::workbook {

class StylesAppender {
public:
  // `xml` is the part as read ("" for a package without one: a part is made). Throws
  // FileFormatError naming `path` and `part` when it is not a styles part.
  StylesAppender(std::string xml, const std::string &path, const std::string &part);

  // The cell format index (the s attribute) of a look's number format and borders, in the
  // workbook's default font, fill and alignment; the default look is 0.
  unsigned StyleFor(const CellLook &look);
  std::string ToXml();

private:
  pugi::xml_node List(const char *name);
  std::size_t Append(const char *list, const std::string &element);

  std::string buffer_;
  pugi::xml_document document_;
  std::string prefix_;            // the part's element prefix with its colon, "" for none
  unsigned next_format_id_ = 164; // the first id of a workbook's own number formats
  std::map<std::string, unsigned> formats_;
  std::map<BorderLook, std::size_t> borders_;
  std::map<std::tuple<unsigned, std::size_t>, unsigned> cell_formats_;
};

} // namespace trevallo::workbook
