#include "workbook/biff/xls_reader.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include "workbook/biff/compound_file.h"
#include "workbook/biff/xls_globals.h"
#include "workbook/biff/xls_stream.h"
#include "workbook/biff/xls_worksheet.h"
#include "workbook/model/errors.h"
#include "workbook/opc/zip_reader.h"
#include "workbook/text/file_path.h"

namespace trevallo::workbook {
namespace {

// The sheets in stream order: worksheets may not overlap, so no byte is read twice. A chart
// sheet's substream is kept as records for the chart reader.
void ReadSheets(XlsStream &stream, XlsGlobals &globals, LegacyWorkbook &book) {
  const std::vector<XlsSheetEntry> &entries = globals.sheets;
  std::vector<std::size_t> order(entries.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return entries[a].position < entries[b].position;
  });
  XlsCellBudget budget;
  XlsSheetKinds kinds;
  const XlsSheetContext context{stream, globals, budget, book.not_read, kinds};
  std::size_t read_up_to = globals.end;
  for (std::size_t i : order) {
    const XlsSheetEntry &entry = entries[i];
    stream.SetSheet("工作表“" + entry.name + "”");
    if (entry.position >= stream.bytes().size()) {
      stream.Fail(stream.sheet() + "的位置 " + std::to_string(entry.position) +
                  " 超出工作簿流（文件已截断？）");
    }
    stream.CheckSubstreamStart(entry.position);
    if (entry.kind == LegacySheetKind::Chart) {
      book.sheets[i].chart_records = std::string(stream.Substream(entry.position));
    }
    if (entry.kind != LegacySheetKind::Worksheet) continue;
    if (entry.position < read_up_to) stream.Fail(stream.sheet() + "的数据与其他工作表的数据重叠");
    read_up_to = ReadXlsWorksheet(context, entry.position, book.sheets[i]);
  }
  kinds.Tell(book.not_read);
}

// The named styles, and every XF's look with its number format and the named style it is based
// on.
void ResolveLooks(const XlsGlobals &globals, LegacyWorkbook &book) {
  const BiffCellLooks &looks = globals.looks;
  std::map<std::uint16_t, std::uint32_t> style_of_xf; // 1-based index into book.styles
  for (const XlsNamedStyle &style : globals.styles) {
    if (style.xf >= looks.XfCount() || style_of_xf.count(style.xf)) continue;
    NamedCellStyle out;
    out.name = style.name;
    out.builtin = style.builtin;
    out.look = looks.LookOf(style.xf);
    out.look.number_format = globals.formats.ForXf(style.xf).code;
    book.styles.push_back(std::move(out));
    style_of_xf[style.xf] = static_cast<std::uint32_t>(book.styles.size());
  }
  book.looks.reserve(looks.XfCount());
  for (std::size_t i = 0; i < looks.XfCount(); ++i) {
    const auto xf = static_cast<std::uint16_t>(i);
    CellLook look = looks.LookOf(xf);
    look.number_format = globals.formats.ForXf(xf).code;
    if (const auto parent = looks.ParentOf(xf)) {
      const auto found = style_of_xf.find(*parent);
      if (found != style_of_xf.end()) look.style = found->second;
    }
    book.looks.push_back(std::move(look));
  }
}

LegacyWorkbook Parse(std::string_view bytes, const std::string &path) {
  XlsStream stream(bytes, path);
  XlsGlobals globals = ReadXlsGlobals(stream);
  LegacyWorkbook book;
  book.date1904 = globals.date1904;
  book.structure_locked = globals.structure_locked;
  book.not_read = std::move(globals.not_read);
  book.sheets.resize(globals.sheets.size());
  for (std::size_t i = 0; i < globals.sheets.size(); ++i) {
    book.sheets[i].name = globals.sheets[i].name;
    book.sheets[i].kind = globals.sheets[i].kind;
    book.sheets[i].visibility = globals.sheets[i].visibility;
  }
  ReadSheets(stream, globals, book);
  ResolveLooks(globals, book);
  book.names = std::move(globals.defined_names);
  book.chart_globals = std::move(globals.chart_globals);
  return book;
}

std::string ReadWorkbookStream(const std::string &bytes, const std::string &path) {
  if (bytes.empty()) throw FileFormatError(path, "文件为空");
  if (!CompoundFile::HasSignature(bytes)) {
    if (ZipReader::HasSignature(bytes)) {
      throw FileFormatError(path,
                            "这是 .xlsx 格式（Office Open XML）的文件，不是 Excel 97–2003 工作簿");
    }
    throw FileFormatError(path, "不是 Excel 97–2003 工作簿（缺少复合文档签名）");
  }
  const CompoundFile file(bytes, path);
  if (auto workbook = file.ReadRootStream("Workbook")) return std::move(*workbook);
  if (auto book = file.ReadRootStream("Book")) return std::move(*book);
  if (file.ReadRootStream("EncryptedPackage")) {
    throw FileFormatError(path, kXlsEncrypted);
  }
  throw FileFormatError(path, "复合文档中没有工作簿流（Workbook），不是 Excel 工作簿");
}

} // namespace

LegacyWorkbook ReadXlsWorkbookStream(std::string_view stream, const std::string &path_for_errors) {
  return Parse(stream, path_for_errors);
}

LegacyWorkbook ReadXlsBytes(const std::string &bytes, const std::string &path_for_errors) {
  const std::string stream = ReadWorkbookStream(bytes, path_for_errors);
  return Parse(stream, path_for_errors);
}

LegacyWorkbook ReadXlsFile(const std::string &path) {
  std::string stream;
  {
    std::ifstream in(PathFromUtf8(path), std::ios::binary);
    if (!in) throw FileFormatError(path, "无法打开文件");
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw FileFormatError(path, "读取文件时出错");
    // Only the Workbook stream is needed from here on; the rest of the file is let go.
    stream = ReadWorkbookStream(bytes, path);
  }
  return Parse(stream, path);
}

} // namespace trevallo::workbook
