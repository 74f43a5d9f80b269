#include "workbook/xlsx/worksheet_reader.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "workbook/model/cell_reference.h"
#include "workbook/model/errors.h"
#include "workbook/model/typed_entry.h"
#include "workbook/xml/xml_nodes.h"
#include "workbook/xml/xml_reader.h"

namespace trevallo::workbook {

namespace {

bool ParseErrorText(std::string_view text, CellError &error) {
  static constexpr CellError kAll[] = {CellError::Null, CellError::Div0,       CellError::Value,
                                       CellError::Ref,  CellError::Name,       CellError::Num,
                                       CellError::NA,   CellError::GettingData};
  for (CellError e : kAll) {
    if (text == CellErrorText(e)) {
      error = e;
      return true;
    }
  }
  return false;
}

// Numbers in the file always use "."; from_chars ignores the process's locale.
bool ParseNumber(const char *text, double &value) {
  while (*text == ' ')
    ++text;
  if (*text == '+') ++text;
  const char *end = text + std::strlen(text);
  while (end > text && end[-1] == ' ')
    --end;
  if (end == text) return false;
  auto [ptr, ec] = std::from_chars(text, end, value);
  return ec == std::errc() && ptr == end;
}

// An ISO 8601 date cell (t="d"): "2000-01-31" or "2000-01-31T12:00:00".
bool ParseIsoDate(const char *text, DateSystem dates, double &value) {
  int y = 0, m = 0, d = 0, hh = 0, mm = 0;
  double ss = 0;
  const int n = std::sscanf(text, "%d-%d-%dT%d:%d:%lf", &y, &m, &d, &hh, &mm, &ss);
  if (n < 3) return false;
  auto serial = DateSerial(y, m, d, dates);
  if (!serial) return false;
  value = *serial + (hh * 3600.0 + mm * 60.0 + ss) / 86400.0;
  return true;
}

} // namespace

std::vector<Cell> ReadWorksheetCells(std::string &xml, const WorksheetSource &source) {
  pugi::xml_document doc;
  ParseXmlPart(doc, xml, source.path, source.part_name);
  auto fail = [&](const std::string &what) {
    throw FileFormatError(source.path, "工作表部件 " + source.part_name + " " + what);
  };
  std::vector<Cell> cells;
  const pugi::xml_node data = Child(doc.document_element(), "sheetData");
  std::uint32_t next_row = 0;
  for (pugi::xml_node row = data.first_child(); row; row = row.next_sibling()) {
    if (LocalName(row) != "row") continue;
    std::uint32_t row_index = next_row;
    if (pugi::xml_attribute r = row.attribute("r")) {
      const unsigned long long number = std::strtoull(r.value(), nullptr, 10);
      if (number < 1 || number > kMaxRows) fail(std::string("的行号超出范围：") + r.value());
      row_index = static_cast<std::uint32_t>(number - 1);
    }
    if (row_index >= kMaxRows) fail("的行数超出范围");
    next_row = row_index + 1;
    std::uint32_t next_column = 0;
    for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
      if (LocalName(c) != "c") continue;
      Cell cell;
      cell.row = row_index;
      cell.column = next_column;
      if (pugi::xml_attribute r = c.attribute("r")) {
        if (!ParseCellName(r.value(), cell.row, cell.column)) {
          fail(std::string("中的单元格地址无效或超出 XFD1048576：") + r.value());
        }
      }
      if (cell.column >= kMaxColumns) fail("的列数超出范围");
      next_column = cell.column + 1;
      const char *type = c.attribute("t").value();
      const pugi::xml_node v = Child(c, "v");
      const char *text = v.text().get();
      if (std::strcmp(type, "inlineStr") == 0) {
        std::string s;
        const pugi::xml_node is = Child(c, "is");
        for (pugi::xml_node piece : is.children()) {
          if (LocalName(piece) == "t") s += piece.text().get();
          if (LocalName(piece) == "r") s += Child(piece, "t").text().get();
        }
        cell.value = std::move(s);
      } else if (!v) {
        continue; // a styled empty cell
      } else if (std::strcmp(type, "s") == 0) {
        char *end = nullptr;
        const unsigned long index = std::strtoul(text, &end, 10);
        if (end == text || index >= source.shared_strings.size()) {
          fail(std::string("引用了不存在的共享字符串：") + text);
        }
        cell.value = source.shared_strings[index];
      } else if (std::strcmp(type, "str") == 0) {
        cell.value = std::string(text);
      } else if (std::strcmp(type, "b") == 0) {
        cell.value = std::strcmp(text, "0") != 0 && std::strcmp(text, "false") != 0;
      } else if (std::strcmp(type, "e") == 0) {
        CellError error;
        if (!ParseErrorText(text, error)) fail(std::string("中有未知的错误值：") + text);
        cell.value = error;
      } else if (std::strcmp(type, "d") == 0) {
        double serial = 0;
        if (!ParseIsoDate(text, source.dates, serial)) fail(std::string("中有无效的日期：") + text);
        cell.value = serial;
        cell.is_date = true;
      } else {
        double number = 0;
        if (!ParseNumber(text, number)) fail(std::string("中有无效的数字：") + text);
        cell.value = number;
        cell.is_date = source.styles.IsDate(c.attribute("s").as_uint());
      }
      cells.push_back(std::move(cell));
    }
  }
  return cells;
}

} // namespace trevallo::workbook
