#include "workbook/open/open_workbook.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>

#include "workbook/model/errors.h"
#include "workbook/open/legacy_chart_sheet.h"
#include "workbook/xlsx/xlsx_reader.h"

namespace trevallo::workbook {

Document DocumentFromLegacy(LegacyWorkbook legacy, const std::string &path) {
  Document document;
  document.path = path;
  document.origin = DocumentOrigin::Legacy;
  document.dates = legacy.date1904 ? DateSystem::Date1904 : DateSystem::Date1900;
  for (LegacySheet &sheet : legacy.sheets) {
    auto entry = std::make_shared<SheetEntry>();
    entry->name = std::move(sheet.name);
    switch (sheet.visibility) {
    case LegacySheetVisibility::Visible: entry->visibility = SheetVisibility::Visible; break;
    case LegacySheetVisibility::Hidden: entry->visibility = SheetVisibility::Hidden; break;
    case LegacySheetVisibility::VeryHidden: entry->visibility = SheetVisibility::VeryHidden; break;
    }
    switch (sheet.kind) {
    case LegacySheetKind::Worksheet: {
      auto ws = std::make_shared<Worksheet>();
      // Sorted by position, formats kept beside their cells; a repeated position keeps the last.
      std::vector<std::size_t> order(sheet.cells.size());
      for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
      std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Cell &x = sheet.cells[a], &y = sheet.cells[b];
        return x.row != y.row ? x.row < y.row : x.column < y.column;
      });
      const bool has_formats = sheet.number_formats.size() == sheet.cells.size();
      for (std::size_t i : order) {
        std::string format = has_formats ? std::move(sheet.number_formats[i]) : std::string();
        if (!ws->cells.empty() && ws->cells.back().row == sheet.cells[i].row &&
            ws->cells.back().column == sheet.cells[i].column) {
          ws->cells.back() = std::move(sheet.cells[i]);
          ws->number_formats.back() = std::move(format);
        } else {
          ws->cells.push_back(std::move(sheet.cells[i]));
          ws->number_formats.push_back(std::move(format));
        }
      }
      entry->content = std::move(*ws);
      if (!document.embedded_chart && !sheet.chart_records.empty()) {
        auto chart = std::make_shared<SheetEntry>();
        chart->name = "Chart 1";
        chart->content = LegacyChartSheet(sheet.chart_records, legacy.chart_globals, path);
        if (ChartSheet *made = chart->chart_sheet()) made->embedded_in = entry->name;
        document.embedded_chart = std::move(chart);
      }
      break;
    }
    case LegacySheetKind::Chart:
      entry->content = LegacyChartSheet(sheet.chart_records, legacy.chart_globals, path);
      break;
    case LegacySheetKind::Other: entry->content = OtherSheet{}; break;
    }
    document.sheets.push_back(std::move(entry));
  }
  return document;
}

Document OpenWorkbookFile(const std::string &path) {
  char magic[8] = {};
  {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileFormatError(path, "文件不存在或无法打开");
    in.read(magic, sizeof magic);
    if (in.gcount() < 4) throw FileFormatError(path, "文件过短，不是 Excel 工作簿");
  }
  if (std::memcmp(magic, "PK\x03\x04", 4) == 0 || std::memcmp(magic, "PK\x05\x06", 4) == 0) {
    return ReadXlsxFile(path);
  }
  static const char kCompoundFile[8] = {'\xD0', '\xCF', '\x11', '\xE0',
                                        '\xA1', '\xB1', '\x1A', '\xE1'};
  if (std::memcmp(magic, kCompoundFile, 8) == 0) {
    return DocumentFromLegacy(ReadXlsFile(path), path);
  }
  throw FileFormatError(path,
                        "不是 Excel 工作簿（既不是 .xlsx 类的 zip 包，也不是 .xls 复合文档）");
}

} // namespace trevallo::workbook
