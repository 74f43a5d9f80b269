#include "workbook/biff/xls_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "workbook/biff/chart_records.h"
#include "workbook/biff/compound_file.h"
#include "workbook/biff/number_formats.h"
#include "workbook/biff/record_stream.h"
#include "workbook/biff/record_text.h"
#include "workbook/model/errors.h"
#include "workbook/opc/zip_reader.h"
#include "workbook/text/file_path.h"

namespace trevallo::workbook {
namespace {

// Both forms of encryption: RC4 inside the Workbook stream (FILEPASS), or the whole workbook in an
// encrypted package.
constexpr const char *kEncrypted =
    "文件已加密（设置了打开密码），无法读取；请在 Excel 中取消密码后再试";

// Cell texts are copied out of the shared-string table once per cell, so a small file could ask
// for a great deal of memory by pointing many cells at one long string; no real workbook of
// measurements comes near this.
constexpr std::size_t kMaxCellTextBytes = std::size_t{256} << 20;

struct SheetEntry {
  std::string name;
  LegacySheetKind kind = LegacySheetKind::Worksheet;
  LegacySheetVisibility visibility = LegacySheetVisibility::Visible;
  std::uint32_t position = 0;
};

std::string RecordName(std::uint16_t type) {
  switch (type) {
  case biff::kFormula: return "FORMULA";
  case biff::kBoundSheet: return "BOUNDSHEET";
  case biff::kMulRk: return "MULRK";
  case biff::kRString: return "RSTRING";
  case biff::kXf: return "XF";
  case biff::kSst: return "SST";
  case biff::kLabelSst: return "LABELSST";
  case biff::kNumber: return "NUMBER";
  case biff::kLabel: return "LABEL";
  case biff::kBoolErr: return "BOOLERR";
  case biff::kString: return "STRING";
  case biff::kRk: return "RK";
  case biff::kFormat: return "FORMAT";
  case biff::kBof: return "BOF";
  case biff::kDateMode: return "DATEMODE";
  case biff::kCodePage: return "CODEPAGE";
  default: {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%04X", type);
    return hex;
  }
  }
}

double DecodeRk(std::uint32_t rk) {
  double value;
  if ((rk & 0x02) != 0) {
    value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
  } else {
    const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
    std::memcpy(&value, &bits, sizeof value);
  }
  return (rk & 0x01) != 0 ? value / 100 : value;
}

std::optional<CellError> ErrorFromCode(std::uint8_t code) {
  switch (code) {
  case 0x00: return CellError::Null;
  case 0x07: return CellError::Div0;
  case 0x0F: return CellError::Value;
  case 0x17: return CellError::Ref;
  case 0x1D: return CellError::Name;
  case 0x24: return CellError::Num;
  case 0x2A: return CellError::NA;
  case 0x2B: return CellError::GettingData;
  default: return std::nullopt;
  }
}

class XlsParser {
public:
  XlsParser(std::string_view stream, const std::string &path) : stream_(stream), path_(path) {}

  LegacyWorkbook Parse() {
    ReadGlobals();
    LegacyWorkbook book;
    book.date1904 = date1904_;
    book.chart_globals = std::move(chart_globals_);
    book.structure_locked = structure_locked_;
    book.sheets.resize(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      book.sheets[i].name = entries_[i].name;
      book.sheets[i].kind = entries_[i].kind;
      book.sheets[i].visibility = entries_[i].visibility;
    }
    // Worksheets are read in stream order and may not overlap, so no byte is read twice.
    std::vector<std::size_t> order(entries_.size());
    for (std::size_t i = 0; i < order.size(); ++i)
      order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return entries_[a].position < entries_[b].position;
    });
    std::size_t read_up_to = globals_end_;
    for (std::size_t i : order) {
      const SheetEntry &entry = entries_[i];
      sheet_ = "工作表“" + entry.name + "”";
      if (entry.position >= stream_.size()) {
        Fail(sheet_ + "的位置 " + std::to_string(entry.position) + " 超出工作簿流（文件已截断？）");
      }
      CheckSubstreamStart(entry.position);
      if (entry.kind == LegacySheetKind::Chart) {
        book.sheets[i].chart_records = std::string(Substream(entry.position));
      }
      if (entry.kind != LegacySheetKind::Worksheet) continue;
      if (entry.position < read_up_to) Fail(sheet_ + "的数据与其他工作表的数据重叠");
      read_up_to = ReadWorksheet(entry.position, book.sheets[i]);
    }
    return book;
  }

private:
  [[noreturn]] void Fail(const std::string &problem) const {
    throw FileFormatError(path_, problem);
  }

  std::string Where(const BiffRecord &record) const {
    return RecordName(record.type) + " 记录（" + (sheet_.empty() ? "" : sheet_ + "，") + "偏移 " +
           std::to_string(record.offset) + "）";
  }

  void Need(const BiffRecord &record, std::size_t length) const {
    if (record.data.size() < length) Fail(Where(record) + "的长度不足");
  }

  std::vector<std::string_view> WithContinues(BiffRecordStream &records, std::string_view first) {
    std::vector<std::string_view> segments{first};
    while (records.PeekType() == biff::kContinue)
      segments.push_back(records.Next().data);
    return segments;
  }

  void CheckBof(const BiffRecord &record) const {
    if (record.type != biff::kBof) Fail(Where(record) + "处缺少 BOF 记录");
    Need(record, 4);
    const std::uint16_t version = BiffU16(record.data, 0);
    if (version == biff::kBiff5Version) {
      Fail("这是 Excel 5.0/95 格式（BIFF5）的工作簿，只支持 Excel 97–2003（BIFF8）；"
           "请在 Excel 中另存为 .xls 或 .xlsx");
    }
    if (version != biff::kBiff8Version) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%04X", version);
      Fail(std::string("不支持的 BIFF 版本 0x") + hex + "，只支持 Excel 97–2003（BIFF8）");
    }
  }

  // The records from the BOF at `position` to its matching EOF, substreams inside included.
  std::string_view Substream(std::size_t position) const {
    BiffRecordStream records(stream_, position, path_);
    int depth = 0;
    do {
      const BiffRecord record = records.Next();
      if (record.type == biff::kBof) ++depth;
      if (record.type == biff::kEof) --depth;
    } while (depth > 0);
    return stream_.substr(position, records.position() - position);
  }

  void CheckSubstreamStart(std::size_t position) const {
    BiffRecordStream records(stream_, position, path_);
    CheckBof(records.Next());
  }

  void ReadGlobals() {
    BiffRecordStream records(stream_, 0, path_);
    const BiffRecord bof = records.Next();
    CheckBof(bof);
    if (BiffU16(bof.data, 2) != biff::kBofGlobals) Fail("工作簿流不以工作簿全局数据开始");
    for (;;) {
      const BiffRecord record = records.Next();
      switch (record.type) {
      case biff::kEof:
        formats_.Finish();
        globals_end_ = records.position();
        return;
      case biff::kFilePass: Fail(kEncrypted);
      case biff::kBof: Fail(Where(record) + "出现在工作簿全局数据中（缺少 EOF 记录）");
      case biff::kBoundSheet: ReadBoundSheet(records, record); break;
      case biff::kSst: ReadSst(records, record); break;
      case biff::kXf:
        Need(record, 4);
        formats_.AddXf(BiffU16(record.data, 2));
        break;
      case biff::kFormat: {
        Need(record, 2);
        BiffContinuedReader text(WithContinues(records, record.data.substr(2)), path_,
                                 Where(record));
        std::string code = text.UnicodeString(2);
        chart_globals_.number_formats[BiffU16(record.data, 0)] = code;
        formats_.AddFormat(BiffU16(record.data, 0), std::move(code));
        break;
      }
      case biff::kFont:
        // A damaged FONT keeps its place, so the fonts after it keep their indices.
        chart_globals_.fonts.push_back(biff::DecodeFont(record.data).value_or(biff::FontRecord{}));
        break;
      case biff::kPalette: chart_globals_.palette.Read(record.data); break;
      case biff::kDateMode:
        Need(record, 2);
        date1904_ = BiffU16(record.data, 0) != 0;
        break;
      case biff::kProtect:
        Need(record, 2);
        structure_locked_ = BiffU16(record.data, 0) != 0;
        break;
      default: break;
      }
    }
  }

  void ReadBoundSheet(BiffRecordStream &records, const BiffRecord &record) {
    Need(record, 8);
    SheetEntry entry;
    entry.position = BiffU32(record.data, 0);
    switch (static_cast<unsigned char>(record.data[4]) & 0x03) {
    case 1: entry.visibility = LegacySheetVisibility::Hidden; break;
    case 2: entry.visibility = LegacySheetVisibility::VeryHidden; break;
    default: break;
    }
    switch (static_cast<unsigned char>(record.data[5])) {
    case 0x00: entry.kind = LegacySheetKind::Worksheet; break;
    case 0x02: entry.kind = LegacySheetKind::Chart; break;
    default: entry.kind = LegacySheetKind::Other; break; // macro sheet, VBA module
    }
    BiffContinuedReader text(WithContinues(records, record.data.substr(6)), path_, Where(record));
    entry.name = text.UnicodeString(1);
    entries_.push_back(std::move(entry));
  }

  void ReadSst(BiffRecordStream &records, const BiffRecord &record) {
    BiffContinuedReader table(WithContinues(records, record.data), path_, Where(record));
    table.U32(); // references in the workbook, not needed
    const std::uint32_t unique = table.U32();
    // Every entry takes at least three bytes, so the count is bounded by the record's size.
    if (unique > table.RemainingBytes() / 3) {
      Fail(Where(record) + "声明了 " + std::to_string(unique) +
           " 个字符串，超出其数据所能容纳的数量");
    }
    sst_.clear();
    sst_.reserve(unique);
    for (std::uint32_t i = 0; i < unique; ++i)
      sst_.push_back(table.RichExtendedString());
  }

  // Reads a worksheet's cells, from its BOF to its matching EOF (embedded charts are substreams
  // of their own inside it, whose records are not cells); returns where it ends.
  std::size_t ReadWorksheet(std::size_t position, LegacySheet &sheet) {
    BiffRecordStream records(stream_, position, path_);
    CheckBof(records.Next());
    int depth = 1;
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t pending_string = kNone; // the cell of a formula whose text result follows
    std::size_t chart_start = kNone;    // the first embedded chart's BOF
    while (depth > 0) {
      const BiffRecord record = records.Next();
      if (record.type == biff::kBof) {
        ++depth;
        if (depth == 2 && sheet.chart_records.empty() && record.data.size() >= 4 &&
            BiffU16(record.data, 2) == biff::kBofChart) {
          chart_start = record.offset;
        }
        continue;
      }
      if (record.type == biff::kEof) {
        --depth;
        if (depth == 1 && chart_start != kNone) {
          sheet.chart_records =
              std::string(stream_.substr(chart_start, records.position() - chart_start));
          chart_start = kNone;
        }
        continue;
      }
      if (depth != 1) continue;
      switch (record.type) {
      case biff::kNumber:
        Need(record, 14);
        AddCell(sheet, record, BiffU16(record.data, 4), BiffF64(record.data, 6));
        pending_string = kNone;
        break;
      case biff::kRk:
        Need(record, 10);
        AddCell(sheet, record, BiffU16(record.data, 4), DecodeRk(BiffU32(record.data, 6)));
        pending_string = kNone;
        break;
      case biff::kMulRk:
        ReadMulRk(sheet, record);
        pending_string = kNone;
        break;
      case biff::kLabelSst: {
        Need(record, 10);
        const std::uint32_t index = BiffU32(record.data, 6);
        if (index >= sst_.size()) {
          Fail(Where(record) + "引用的共享字符串 " + std::to_string(index) + " 不存在");
        }
        AddCell(sheet, record, BiffU16(record.data, 4), sst_[index]);
        pending_string = kNone;
        break;
      }
      case biff::kLabel:
      case biff::kRString: {
        Need(record, 6);
        BiffContinuedReader text(WithContinues(records, record.data.substr(6)), path_,
                                 Where(record));
        AddCell(sheet, record, BiffU16(record.data, 4), text.UnicodeString(2));
        pending_string = kNone;
        break;
      }
      case biff::kBoolErr:
        ReadBoolErr(sheet, record);
        pending_string = kNone;
        break;
      case biff::kFormula:
        pending_string = kNone;
        if (ReadFormula(sheet, record)) pending_string = sheet.cells.size() - 1;
        break;
      case biff::kString:
        if (pending_string != kNone) {
          BiffContinuedReader text(WithContinues(records, record.data), path_, Where(record));
          std::string value = text.UnicodeString(2);
          CountText(value.size(), record);
          sheet.cells[pending_string].value = std::move(value);
          pending_string = kNone;
        }
        break;
      default: break;
      }
    }
    return records.position();
  }

  void ReadMulRk(LegacySheet &sheet, const BiffRecord &record) {
    Need(record, 6);
    const std::size_t count = (record.data.size() - 6) / 6;
    const std::uint16_t first = BiffU16(record.data, 2);
    const std::uint16_t last = BiffU16(record.data, record.data.size() - 2);
    if ((record.data.size() - 6) % 6 != 0 || count == 0 || last < first ||
        static_cast<std::size_t>(last - first) + 1 != count) {
      Fail(Where(record) + "的列范围与其长度不符");
    }
    for (std::size_t i = 0; i < count; ++i) {
      AddCell(sheet, record, BiffU16(record.data, 4 + 6 * i),
              DecodeRk(BiffU32(record.data, 6 + 6 * i)), static_cast<std::uint16_t>(first + i));
    }
  }

  void ReadBoolErr(LegacySheet &sheet, const BiffRecord &record) {
    Need(record, 8);
    const auto code = static_cast<std::uint8_t>(record.data[6]);
    const std::uint16_t xf = BiffU16(record.data, 4);
    if (record.data[7] == 0) {
      AddCell(sheet, record, xf, code != 0);
      return;
    }
    const auto error = ErrorFromCode(code);
    if (!error) Fail(Where(record) + "的错误值代码 " + std::to_string(code) + " 无效");
    AddCell(sheet, record, xf, *error);
  }

  // Adds the formula's cached result; true when it is a text that a STRING record gives.
  bool ReadFormula(LegacySheet &sheet, const BiffRecord &record) {
    Need(record, 20);
    const std::uint16_t xf = BiffU16(record.data, 4);
    if (BiffU16(record.data, 12) != 0xFFFF) {
      AddCell(sheet, record, xf, BiffF64(record.data, 6));
      return false;
    }
    const auto result = static_cast<std::uint8_t>(record.data[8]);
    switch (static_cast<std::uint8_t>(record.data[6])) {
    case 0: AddCell(sheet, record, xf, std::string()); return true;
    case 1: AddCell(sheet, record, xf, result != 0); return false;
    case 2: {
      const auto error = ErrorFromCode(result);
      if (!error) Fail(Where(record) + "的错误值代码 " + std::to_string(result) + " 无效");
      AddCell(sheet, record, xf, *error);
      return false;
    }
    case 3: AddCell(sheet, record, xf, std::string()); return false;
    default: Fail(Where(record) + "的结果类型无效");
    }
  }

  void CountText(std::size_t bytes, const BiffRecord &record) {
    text_bytes_ += bytes;
    if (text_bytes_ > kMaxCellTextBytes) {
      Fail(Where(record) + "：单元格文本总量超过 " + std::to_string(kMaxCellTextBytes >> 20) +
           " MB 的上限");
    }
  }

  void AddCell(LegacySheet &sheet, const BiffRecord &record, std::uint16_t xf, CellValue value,
               std::optional<std::uint16_t> column = std::nullopt) {
    Cell cell;
    cell.row = BiffU16(record.data, 0);
    cell.column = column ? *column : BiffU16(record.data, 2);
    if (cell.row >= kMaxRows || cell.column >= kMaxColumns) {
      Fail(Where(record) + "的单元格位置（行 " + std::to_string(cell.row + 1) + "，列 " +
           std::to_string(cell.column + 1) + "）超出工作表范围");
    }
    if (const auto *text = std::get_if<CellText>(&value)) CountText(text->size(), record);
    const NumberLook &look = formats_.ForXf(xf);
    cell.is_date = look.is_date && std::holds_alternative<double>(value);
    cell.value = std::move(value);
    sheet.cells.push_back(std::move(cell));
    sheet.number_formats.push_back(look.code);
  }

  std::string_view stream_;
  const std::string &path_;
  std::string sheet_;
  bool date1904_ = false;
  bool structure_locked_ = false;
  std::size_t globals_end_ = 0;
  std::size_t text_bytes_ = 0;
  std::vector<SheetEntry> entries_;
  std::vector<std::string> sst_;
  BiffNumberFormats formats_;
  biff::ChartGlobals chart_globals_;
};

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
    throw FileFormatError(path, kEncrypted);
  }
  throw FileFormatError(path, "复合文档中没有工作簿流（Workbook），不是 Excel 工作簿");
}

} // namespace

LegacyWorkbook ReadXlsBytes(const std::string &bytes, const std::string &path_for_errors) {
  const std::string stream = ReadWorkbookStream(bytes, path_for_errors);
  return XlsParser(stream, path_for_errors).Parse();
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
  return XlsParser(stream, path).Parse();
}

} // namespace trevallo::workbook
