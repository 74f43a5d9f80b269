#include "workbook/open/open_workbook.h"

#include <algorithm>
#include <cctype>
#include <variant>

#include "base/input_file.h"
#include "workbook/biff/compound_file.h"
#include "workbook/formula/recalculation.h"
#include "workbook/model/cell_order.h"
#include "workbook/model/errors.h"
#include "workbook/opc/zip_reader.h"
#include "workbook/open/legacy_chart_sheet.h"
#include "workbook/text/file_path.h"
#include "workbook/xlsx/xlsx_reader.h"

namespace trevallo::workbook {

Document DocumentFromLegacy(LegacyWorkbook legacy, const std::string &path) {
  Document document;
  document.path = path;
  document.origin = DocumentOrigin::Legacy;
  document.dates = legacy.date1904 ? DateSystem::Date1904 : DateSystem::Date1900;
  document.structure_locked = legacy.structure_locked;
  document.cell_looks = std::move(legacy.looks);
  document.cell_styles = std::move(legacy.styles);
  document.not_carried_over = std::move(legacy.not_read);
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
      const bool has_formats = sheet.number_formats.size() == sheet.cells.size();
      const bool has_looks = sheet.xfs.size() == sheet.cells.size();
      for (std::size_t i : KeptCellOrder(sheet.cells)) {
        ws->cells.push_back(std::move(sheet.cells[i]));
        ws->number_formats.push_back(has_formats ? std::move(sheet.number_formats[i])
                                                 : std::string());
        ws->looks.push_back(has_looks ? sheet.xfs[i] : 0);
      }
      if (!has_looks) ws->looks.clear();
      ws->look = std::move(sheet.look);
      ws->formula_texts = std::move(sheet.formula_texts);
      ws->stale_formulas = std::move(sheet.stale_formulas);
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
      // Saved as .xlsx it is left out: there is no chart to write. Why it cannot be read is
      // the sheet's own problem, shown where the sheet is.
      if (std::holds_alternative<OpaqueChartSheet>(entry->content)) {
        document.not_carried_over.push_back("图表工作表“" + entry->name +
                                            "”的图表无法读取，未能带到结果文件中");
      }
      break;
    case LegacySheetKind::Other: entry->content = OtherSheet{}; break;
    }
    document.sheets.push_back(std::move(entry));
  }
  for (DefinedName &name : legacy.names) {
    Document::Name out;
    if (name.sheet) {
      if (*name.sheet >= document.sheets.size()) continue;
      out.sheet = document.sheets[*name.sheet];
    }
    out.name = std::move(name);
    document.defined_names.push_back(std::move(out));
  }
  return document;
}

namespace {

// An OpenDocument package names its kind in its first entry, "mimetype", stored uncompressed:
// "application/vnd.oasis.opendocument.spreadsheet" for a spreadsheet. Empty for anything else.
std::string OpenDocumentType(const std::string &head) {
  constexpr std::size_t kNameAt = 30;
  if (head.size() < kNameAt || head.compare(0, 4, "PK\x03\x04") != 0) return "";
  const auto u16 = [&](std::size_t at) {
    return static_cast<std::size_t>(static_cast<unsigned char>(head[at])) |
           static_cast<std::size_t>(static_cast<unsigned char>(head[at + 1])) << 8;
  };
  if (u16(26) != 8 || head.compare(kNameAt, 8, "mimetype") != 0) return "";
  const std::size_t content = kNameAt + 8 + u16(28);
  const std::string prefix = "application/vnd.oasis.opendocument.";
  if (head.size() < content || head.compare(content, prefix.size(), prefix) != 0) return "";
  std::size_t end = content + prefix.size();
  while (end < head.size() && head[end] >= 'a' && head[end] <= 'z')
    ++end;
  return head.substr(content + prefix.size(), end - content - prefix.size());
}

} // namespace

namespace {

Document ReadWorkbookFile(const std::string &path, const SheetReadProgress &progress) {
  std::string head(128, '\0');
  try {
    // Opened without waiting: a FIFO or a device is refused at once, never read.
    InputFile in(path);
    head.resize(in.Read(head.data(), head.size()));
  } catch (const InputFileError &e) {
    switch (e.kind()) {
    case InputFileError::Kind::kFolder:
      throw FileFormatError(path, "这是一个文件夹，不是工作簿文件");
    case InputFileError::Kind::kNotRegular:
      throw FileFormatError(path, "这不是普通文件（是设备、管道或套接字），不是工作簿文件");
    case InputFileError::Kind::kCannotOpen:
      throw FileFormatError(path, "文件不存在或无法打开（" + e.cause() + "）");
    case InputFileError::Kind::kCannotRead:
      throw FileFormatError(path, "无法读取文件（" + e.cause() + "）");
    }
  }
  if (head.size() < 4) throw FileFormatError(path, "文件过短，不是 Excel 工作簿");
  if (const std::string kind = OpenDocumentType(head); !kind.empty()) {
    // Whatever its name says: an OpenDocument file renamed .xlsx is still one.
    if (kind == "spreadsheet" || kind == "spreadsheet-template") {
      throw FileFormatError(path, "这是 OpenDocument 电子表格（.ods），不是 Excel 工作簿：请在保存"
                                  "它的程序中把它另存为 Excel 工作簿（.xlsx）后再选用");
    }
    throw FileFormatError(path, "这是 OpenDocument 文档（" + kind + "），不是电子表格");
  }
  const std::string_view start(head);
  if (ZipReader::HasSignature(start)) return ReadXlsxFile(path, progress);
  if (CompoundFile::HasSignature(start)) {
    return DocumentFromLegacy(ReadXlsFile(path), path);
  }
  throw FileFormatError(path,
                        "不是 Excel 工作簿（既不是 .xlsx 类的 zip 包，也不是 .xls 复合文档）");
}

} // namespace

Document OpenWorkbookFile(const std::string &path, const SheetReadProgress &progress) {
  Document document = ReadWorkbookFile(path, progress);
  // The results a file saved but asks to have computed again, and those it did not save, are
  // computed here: what a chart of the workbook shows is what its formulas give.
  ComputeStaleFormulas(document);
  return document;
}

} // namespace trevallo::workbook
