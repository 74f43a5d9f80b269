#include "workbook/biff/xls_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "workbook/biff/cell_looks.h"
#include "workbook/biff/chart_records.h"
#include "workbook/biff/compound_file.h"
#include "workbook/biff/formula_text.h"
#include "workbook/biff/number_formats.h"
#include "workbook/biff/record_stream.h"
#include "workbook/biff/record_text.h"
#include "workbook/model/cell_reference.h"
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
// Empty cells kept for their fill or border, over the workbook.
constexpr std::size_t kMaxBlankCells = std::size_t{1} << 20;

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
  case biff::kExternSheet: return "EXTERNSHEET";
  case biff::kName: return "NAME";
  case biff::kNote: return "NOTE";
  case biff::kSelection: return "SELECTION";
  case biff::kFont: return "FONT";
  case biff::kPane: return "PANE";
  case biff::kObj: return "OBJ";
  case biff::kColInfo: return "COLINFO";
  case biff::kPalette: return "PALETTE";
  case biff::kMergedCells: return "MERGEDCELLS";
  case biff::kTxo: return "TXO";
  case biff::kRow: return "ROW";
  case biff::kWindow2: return "WINDOW2";
  case biff::kSharedFormula: return "SHRFMLA";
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
    // Named styles by their XF; a cell's look names the one its XF is based on.
    std::map<std::uint16_t, std::uint32_t> style_of_xf;
    for (const NamedStyle &style : styles_) {
      if (style.xf >= looks_.XfCount() || style_of_xf.count(style.xf)) continue;
      NamedCellStyle out;
      out.name = style.name;
      out.builtin = style.builtin;
      out.look = looks_.LookOf(style.xf);
      out.look.number_format = formats_.ForXf(style.xf).code;
      book.styles.push_back(std::move(out));
      style_of_xf[style.xf] = static_cast<std::uint32_t>(book.styles.size());
    }
    book.looks.reserve(looks_.XfCount());
    for (std::size_t xf = 0; xf < looks_.XfCount(); ++xf) {
      CellLook look = looks_.LookOf(static_cast<std::uint16_t>(xf));
      look.number_format = formats_.ForXf(static_cast<std::uint16_t>(xf)).code;
      if (const auto parent = looks_.ParentOf(static_cast<std::uint16_t>(xf))) {
        const auto found = style_of_xf.find(*parent);
        if (found != style_of_xf.end()) look.style = found->second;
      }
      book.looks.push_back(std::move(look));
    }
    book.names = std::move(defined_names_);
    book.not_read = std::move(not_read_);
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
        TurnNames();
        return;
      case biff::kFilePass: Fail(kEncrypted);
      case biff::kBof: Fail(Where(record) + "出现在工作簿全局数据中（缺少 EOF 记录）");
      case biff::kBoundSheet: ReadBoundSheet(records, record); break;
      case biff::kSst: ReadSst(records, record); break;
      case biff::kXf:
        Need(record, 4);
        formats_.AddXf(BiffU16(record.data, 2));
        looks_.AddXf(record.data);
        break;
      case biff::kStyle: ReadStyle(records, record); break;
      case biff::kSupBook:
        // Only the first kind of SUPBOOK, "this workbook", has 0x0401 after its sheet count.
        supbooks_.push_back(record.data.size() >= 4 && BiffU16(record.data, 2) == 0x0401);
        break;
      case biff::kExternSheet: ReadExternSheet(records, record); break;
      case biff::kName: ReadName(record); break;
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
        ReadFont(record);
        break;
      case biff::kPalette:
        chart_globals_.palette.Read(record.data);
        looks_.SetPalette(record.data);
        break;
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

  void ReadFont(const BiffRecord &record) {
    std::string name;
    if (record.data.size() > 15) {
      BiffContinuedReader text({record.data.substr(14)}, path_, Where(record));
      name = text.UnicodeString(1);
    }
    looks_.AddFont(record.data, std::move(name));
  }

  // A STYLE names a style XF: one of Excel's built-in styles by number, or one of the user's.
  void ReadStyle(BiffRecordStream &records, const BiffRecord &record) {
    Need(record, 4);
    const std::uint16_t field = BiffU16(record.data, 0);
    NamedStyle style;
    style.xf = field & 0x0FFF;
    if ((field & 0x8000) != 0) {
      static const char *const kBuiltIn[] = {
          "Normal",  "RowLevel_", "ColLevel_",    "Comma",     "Currency",
          "Percent", "Comma [0]", "Currency [0]", "Hyperlink", "Followed Hyperlink"};
      const unsigned number = static_cast<std::uint8_t>(record.data[2]);
      if (number >= std::size(kBuiltIn)) return;
      style.builtin = static_cast<int>(number);
      style.name = kBuiltIn[number];
      // Outline levels' styles are named by their level, from 1.
      if (number == 1 || number == 2) {
        style.name += std::to_string(static_cast<std::uint8_t>(record.data[3]) + 1);
      }
    } else {
      BiffContinuedReader text(WithContinues(records, record.data.substr(2)), path_, Where(record));
      style.name = text.UnicodeString(2);
    }
    if (style.builtin == 0 || style.name.empty()) return; // Normal is the format's own first
    styles_.push_back(std::move(style));
  }

  void ReadExternSheet(BiffRecordStream &records, const BiffRecord &record) {
    BiffContinuedReader table(WithContinues(records, record.data), path_, Where(record));
    const std::size_t count = table.U16();
    if (count > table.RemainingBytes() / 6) Fail(Where(record) + "的项数超出其长度");
    externs_.clear();
    externs_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint16_t book = table.U16();
      SheetRangeRef range;
      range.first = static_cast<std::int16_t>(table.U16());
      range.last = static_cast<std::int16_t>(table.U16());
      // 0xFFFE and 0xFFFF mark a deleted sheet or the workbook itself: no sheet to name.
      range.this_workbook = book < supbooks_.size() && supbooks_[book];
      externs_.push_back(range);
    }
  }

  struct NameRecord {
    std::string text;        // as a formula refers to it
    std::string package;     // as a package stores it, "" when a package has no such name
    std::uint16_t sheet = 0; // 1-based BOUNDSHEET position, 0 for the workbook
    bool hidden = false;
    std::string tokens;
  };

  void ReadName(const BiffRecord &record) {
    Need(record, 15);
    NameRecord name;
    const std::uint16_t flags = BiffU16(record.data, 0);
    const std::size_t length = static_cast<std::uint8_t>(record.data[3]);
    const std::size_t tokens = BiffU16(record.data, 4);
    name.sheet = BiffU16(record.data, 8);
    name.hidden = (flags & 0x0001) != 0;
    const bool wide = (static_cast<std::uint8_t>(record.data[14]) & 0x01) != 0;
    const std::size_t text_end = 15 + length * (wide ? 2 : 1);
    if (record.data.size() < text_end) Fail(Where(record) + "的名称长度超出记录");
    BiffContinuedReader text({record.data.substr(14, text_end - 14)}, path_, Where(record));
    name.text = text.Characters(length, text.U8() & 0x01);
    if ((flags & 0x0020) != 0) { // built-in: one character names it
      static const char *const kBuiltIn[] = {
          "Consolidate_Area", "", "", "Extract", "Database", "Criteria", "Print_Area",
          "Print_Titles",     "", "", "",        "",         "",         "_FilterDatabase"};
      const unsigned code = name.text.empty() ? 0xFF : static_cast<unsigned char>(name.text[0]);
      name.text = code < std::size(kBuiltIn) ? kBuiltIn[code] : "";
      if (!name.text.empty()) name.package = "_xlnm." + name.text;
    } else if ((flags & 0x000E) == 0) { // not a function or macro name
      name.package = name.text;
    }
    if (record.data.size() - text_end < tokens) Fail(Where(record) + "的公式长度超出记录");
    name.tokens = std::string(record.data.substr(text_end, tokens));
    names_.push_back(std::move(name));
  }

  // The defined names' formulas, once every sheet, external sheet and name is known.
  void TurnNames() {
    for (const SheetEntry &entry : entries_)
      formula_names_.sheets.push_back(entry.name);
    formula_names_.externs = externs_;
    for (const NameRecord &name : names_)
      formula_names_.names.push_back(name.text);
    for (const NameRecord &name : names_) {
      if (name.package.empty() || name.tokens.empty()) continue;
      if (name.sheet > entries_.size()) continue;
      TurnedFormula turned = FormulaText(name.tokens, formula_names_, FormulaBase{});
      if (!turned.text) {
        not_read_.push_back("名称“" + name.text + "”的公式无法转换（" + turned.untaken +
                            "），未带到结果文件中");
        continue;
      }
      // A built-in name whose area was deleted means nothing to a package.
      if (name.package.rfind("_xlnm.", 0) == 0 && *turned.text == "#REF!") continue;
      DefinedName out;
      out.name = name.package;
      out.formula = std::move(*turned.text);
      out.hidden = name.hidden;
      if (name.sheet > 0) out.sheet = name.sheet - 1u;
      defined_names_.push_back(std::move(out));
    }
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
    SheetState state;
    std::size_t chart_start = kNone; // the first embedded chart's BOF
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
      if (depth != 1) {
        // An embedded chart is a substream of its own; its OBJ record above counts it.
        continue;
      }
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
        if (ReadFormula(sheet, record, state)) pending_string = sheet.cells.size() - 1;
        break;
      case biff::kSharedFormula: ReadSharedFormula(record, state); break;
      case biff::kBlank:
        Need(record, 6);
        AddBlank(sheet, record, BiffU16(record.data, 2), BiffU16(record.data, 4));
        pending_string = kNone;
        break;
      case biff::kMulBlank: {
        const std::size_t count = ColumnRangeCount(record, 2);
        const std::uint16_t first = BiffU16(record.data, 2);
        for (std::size_t i = 0; i < count; ++i) {
          AddBlank(sheet, record, static_cast<std::uint16_t>(first + i),
                   BiffU16(record.data, 4 + 2 * i));
        }
        pending_string = kNone;
        break;
      }
      case biff::kArray:
      case biff::kTable:
        if (record.data.size() >= 6) state.arrays.push_back(ReadArea6(record.data));
        break;
      case biff::kColInfo: ReadColumn(sheet, record); break;
      case biff::kRow: ReadRow(sheet, record); break;
      case biff::kDefaultRowHeight:
        if (record.data.size() >= 4) sheet.look.default_row_points = BiffU16(record.data, 2) / 20.0;
        break;
      case biff::kMergedCells: ReadMergedCells(sheet, record); break;
      case biff::kWindow2:
        if (record.data.size() >= 2) state.frozen = (BiffU16(record.data, 0) & 0x0008) != 0;
        break;
      case biff::kPane:
        if (record.data.size() >= 10) {
          FrozenPane pane;
          pane.columns = static_cast<std::uint16_t>(
              std::min<unsigned>(BiffU16(record.data, 0), kMaxColumns - 1));
          pane.rows = BiffU16(record.data, 2);
          pane.top_row = BiffU16(record.data, 4);
          pane.left_column = static_cast<std::uint16_t>(
              std::min<unsigned>(BiffU16(record.data, 6), kMaxColumns - 1));
          state.pane = pane;
          state.active_pane = static_cast<std::uint8_t>(record.data[8]);
        }
        break;
      case biff::kSelection:
        if (record.data.size() >= 5 &&
            static_cast<std::uint8_t>(record.data[0]) == state.active_pane) {
          sheet.look.active_cell = std::pair<std::uint32_t, std::uint16_t>(
              BiffU16(record.data, 1), static_cast<std::uint16_t>(std::min<unsigned>(
                                           BiffU16(record.data, 3), kMaxColumns - 1)));
        }
        break;
      case biff::kObj: ReadObject(record, state); break;
      case biff::kTxo: ReadTextObject(records, record, state); break;
      case biff::kNote: ReadNote(record, state); break;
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
    FinishSheet(sheet, state);
    return records.position();
  }

  struct SharedFormula {
    CellArea area;
    std::string tokens;
  };
  struct PendingFormula {
    std::uint32_t row;
    std::uint16_t column;
    std::string tokens;
  };
  struct SheetState {
    std::vector<PendingFormula> formulas;
    std::map<std::pair<std::uint32_t, std::uint16_t>, SharedFormula> shared; // by first cell
    std::vector<CellArea> arrays;
    bool frozen = false;
    std::optional<FrozenPane> pane;
    std::uint8_t active_pane = 3;
    std::optional<std::uint16_t> comment_object;        // the OBJ of a comment whose TXO comes next
    std::map<std::uint16_t, std::string> comment_texts; // by object id
    std::vector<CellComment> notes;
    std::vector<std::uint16_t> note_objects;             // parallel to notes
    std::map<std::string, std::size_t> objects_not_read; // what kind -> how many
  };

  static CellArea ReadArea6(std::string_view data) {
    CellArea area;
    area.first_row = BiffU16(data, 0);
    area.last_row = BiffU16(data, 2);
    area.first_column = static_cast<std::uint8_t>(data[4]);
    area.last_column = static_cast<std::uint8_t>(data[5]);
    return area;
  }

  void ReadSharedFormula(const BiffRecord &record, SheetState &state) {
    Need(record, 10);
    SharedFormula shared;
    shared.area = ReadArea6(record.data);
    const std::size_t count = BiffU16(record.data, 8);
    if (record.data.size() - 10 < count) Fail(Where(record) + "的公式长度超出记录");
    shared.tokens = std::string(record.data.substr(10, count));
    state.shared[{shared.area.first_row, shared.area.first_column}] = std::move(shared);
  }

  void ReadColumn(LegacySheet &sheet, const BiffRecord &record) {
    Need(record, 10);
    ColumnLook column;
    const unsigned first = BiffU16(record.data, 0);
    const unsigned last = std::min<unsigned>(BiffU16(record.data, 2), kMaxColumns - 1);
    if (first > last) return;
    column.first = static_cast<std::uint16_t>(first);
    column.last = static_cast<std::uint16_t>(last);
    column.width = BiffU16(record.data, 4) / 256.0;
    column.style = BiffU16(record.data, 6);
    column.hidden = (BiffU16(record.data, 8) & 0x0001) != 0;
    if (!sheet.look.columns.empty() && sheet.look.columns.back().last >= column.first) return;
    sheet.look.columns.push_back(column);
  }

  void ReadRow(LegacySheet &sheet, const BiffRecord &record) {
    Need(record, 16);
    const std::uint16_t height = BiffU16(record.data, 6);
    const std::uint16_t flags = BiffU16(record.data, 12);
    RowLook row;
    row.row = BiffU16(record.data, 0);
    row.hidden = (flags & 0x0020) != 0;
    if ((flags & 0x0040) != 0 && (height & 0x8000) == 0) row.points = (height & 0x7FFF) / 20.0;
    if (!row.hidden && row.points == 0) return;
    if (!sheet.look.rows.empty() && sheet.look.rows.back().row >= row.row) return;
    sheet.look.rows.push_back(row);
  }

  void ReadMergedCells(LegacySheet &sheet, const BiffRecord &record) {
    Need(record, 2);
    const std::size_t count = BiffU16(record.data, 0);
    if (count > (record.data.size() - 2) / 8) Fail(Where(record) + "的区域数超出其长度");
    for (std::size_t i = 0; i < count; ++i) {
      CellArea area;
      area.first_row = BiffU16(record.data, 2 + 8 * i);
      area.last_row = BiffU16(record.data, 4 + 8 * i);
      const unsigned first = BiffU16(record.data, 6 + 8 * i);
      const unsigned last = BiffU16(record.data, 8 + 8 * i);
      if (area.first_row > area.last_row || first > last || last >= kMaxColumns) continue;
      area.first_column = static_cast<std::uint16_t>(first);
      area.last_column = static_cast<std::uint16_t>(last);
      sheet.look.merged.push_back(area);
    }
  }

  // An OBJ starts with its common data (ftCmo): the kind of object and its id.
  void ReadObject(const BiffRecord &record, SheetState &state) {
    state.comment_object.reset();
    if (record.data.size() < 8 || BiffU16(record.data, 0) != 0x15) return;
    const std::uint16_t kind = BiffU16(record.data, 4);
    const std::uint16_t id = BiffU16(record.data, 6);
    switch (kind) {
    case 0x19: state.comment_object = id; return;
    case 0x05: ++state.objects_not_read["图表"]; return;
    case 0x08: ++state.objects_not_read["图片"]; return;
    case 0x07:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x0E:
    case 0x0F:
    case 0x10:
    case 0x11:
    case 0x12:
    case 0x13:
    case 0x14: ++state.objects_not_read["控件"]; return;
    default: ++state.objects_not_read["图形"]; return;
    }
  }

  // A TXO's text is in the CONTINUE records after it, each starting with its own flags byte;
  // the formatting runs follow in the last one.
  void ReadTextObject(BiffRecordStream &records, const BiffRecord &record, SheetState &state) {
    std::vector<std::string_view> continues;
    while (records.PeekType() == biff::kContinue)
      continues.push_back(records.Next().data);
    if (!state.comment_object) return;
    const std::uint16_t id = *state.comment_object;
    state.comment_object.reset();
    Need(record, 12);
    const std::size_t length = BiffU16(record.data, 10);
    std::string text;
    if (length > 0 && !continues.empty()) {
      BiffContinuedReader reader(continues, path_, Where(record));
      const bool wide = (reader.U8() & 0x01) != 0;
      text = reader.Characters(length, wide);
    }
    CountText(text.size(), record);
    state.comment_texts[id] = std::move(text);
  }

  void ReadNote(const BiffRecord &record, SheetState &state) {
    Need(record, 8);
    CellComment note;
    note.row = BiffU16(record.data, 0);
    const unsigned column = BiffU16(record.data, 2);
    if (note.row >= kMaxRows || column >= kMaxColumns)
      Fail(Where(record) + "的单元格位置超出工作表范围");
    note.column = static_cast<std::uint16_t>(column);
    if (record.data.size() > 10) {
      BiffContinuedReader author({record.data.substr(8)}, path_, Where(record));
      note.author = author.UnicodeString(2);
    }
    state.notes.push_back(std::move(note));
    state.note_objects.push_back(BiffU16(record.data, 6));
  }

  static bool Inside(const CellArea &area, std::uint32_t row, std::uint16_t column) {
    return row >= area.first_row && row <= area.last_row && column >= area.first_column &&
           column <= area.last_column;
  }

  void FinishSheet(LegacySheet &sheet, SheetState &state) {
    const std::string name = sheet.name;
    std::size_t untaken = 0;
    std::string first_untaken;
    for (PendingFormula &pending : state.formulas) {
      const std::string_view tokens = pending.tokens;
      TurnedFormula turned;
      const FormulaBase base{pending.row, pending.column};
      if (!tokens.empty() && tokens[0] == 0x01 && tokens.size() >= 5) {
        const std::uint32_t row = BiffU16(tokens, 1);
        const std::uint16_t column = static_cast<std::uint16_t>(BiffU16(tokens, 3));
        const auto found = state.shared.find({row, column});
        if (found != state.shared.end() &&
            Inside(found->second.area, pending.row, pending.column)) {
          turned = FormulaText(found->second.tokens, formula_names_, base);
        } else {
          turned.untaken = "数组公式或模拟运算表";
        }
      } else {
        turned = FormulaText(tokens, formula_names_, base);
      }
      if (turned.text) {
        sheet.look.formulas.push_back({pending.row, pending.column, std::move(*turned.text)});
      } else if (untaken++ == 0) {
        first_untaken = ColumnLetters(pending.column) + std::to_string(pending.row + 1) + "（" +
                        turned.untaken + "）";
      }
    }
    std::sort(sheet.look.formulas.begin(), sheet.look.formulas.end(),
              [](const CellFormula &a, const CellFormula &b) {
                return a.row != b.row ? a.row < b.row : a.column < b.column;
              });
    if (untaken > 0) {
      not_read_.push_back("工作表“" + name + "”中有 " + std::to_string(untaken) +
                          " 个公式无法转换，只保留了计算结果，首个在单元格 " + first_untaken);
    }
    if (state.frozen && state.pane && (state.pane->rows > 0 || state.pane->columns > 0)) {
      sheet.look.pane = state.pane;
    }
    for (std::size_t i = 0; i < state.notes.size(); ++i) {
      const auto text = state.comment_texts.find(state.note_objects[i]);
      if (text != state.comment_texts.end()) state.notes[i].text = text->second;
      sheet.look.comments.push_back(std::move(state.notes[i]));
    }
    std::string objects;
    for (const auto &[kind, count] : state.objects_not_read)
      objects += (objects.empty() ? "" : "、") + std::to_string(count) + " 个" + kind;
    if (!objects.empty()) {
      not_read_.push_back("工作表“" + name + "”中的 " + objects + "未能带到结果文件中");
    }
  }

  // The cells of a MULRK or MULBLANK: row, first column, `item` bytes a cell, last column; the
  // column range must be what the length holds.
  std::size_t ColumnRangeCount(const BiffRecord &record, std::size_t item) const {
    Need(record, 6);
    const std::size_t count = (record.data.size() - 6) / item;
    const std::uint16_t first = BiffU16(record.data, 2);
    const std::uint16_t last = BiffU16(record.data, record.data.size() - 2);
    if ((record.data.size() - 6) % item != 0 || count == 0 || last < first ||
        static_cast<std::size_t>(last - first) + 1 != count) {
      Fail(Where(record) + "的列范围与其长度不符");
    }
    return count;
  }

  void ReadMulRk(LegacySheet &sheet, const BiffRecord &record) {
    const std::size_t count = ColumnRangeCount(record, 6);
    const std::uint16_t first = BiffU16(record.data, 2);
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
  bool ReadFormula(LegacySheet &sheet, const BiffRecord &record, SheetState &state) {
    Need(record, 22);
    const std::uint16_t xf = BiffU16(record.data, 4);
    const std::size_t count = BiffU16(record.data, 20);
    if (record.data.size() - 22 < count) Fail(Where(record) + "的公式长度超出记录");
    state.formulas.push_back({BiffU16(record.data, 0),
                              static_cast<std::uint16_t>(BiffU16(record.data, 2)),
                              std::string(record.data.substr(22, count))});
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

  // An empty cell is kept only where its look shows: a fill or a border. Their number is bounded,
  // as a sheet formatted to its last row would otherwise ask for millions of cells.
  void AddBlank(LegacySheet &sheet, const BiffRecord &record, std::uint16_t column,
                std::uint16_t xf) {
    if (blank_shows_.empty()) {
      blank_shows_.resize(looks_.XfCount());
      for (std::size_t i = 0; i < blank_shows_.size(); ++i) {
        const CellLook look = looks_.LookOf(static_cast<std::uint16_t>(i));
        blank_shows_[i] = !look.fill.pattern.empty() || !look.border.left.style.empty() ||
                          !look.border.right.style.empty() || !look.border.top.style.empty() ||
                          !look.border.bottom.style.empty();
      }
    }
    if (xf >= blank_shows_.size() || !blank_shows_[xf]) return;
    if (++blank_cells_ > kMaxBlankCells) {
      if (blank_cells_ == kMaxBlankCells + 1) {
        not_read_.push_back("超过 " + std::to_string(kMaxBlankCells) +
                            " 个带边框或填充的空单元格，其余空单元格的格式未带到结果文件中");
      }
      return;
    }
    AddCell(sheet, record, xf, std::monostate{}, column);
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
    sheet.xfs.push_back(xf);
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
  BiffCellLooks looks_;
  struct NamedStyle {
    std::string name;
    int builtin = -1;
    std::uint16_t xf = 0;
  };
  std::vector<NamedStyle> styles_;
  std::vector<bool> supbooks_; // whether each SUPBOOK is this workbook
  std::vector<SheetRangeRef> externs_;
  std::vector<NameRecord> names_;
  FormulaNames formula_names_;
  std::vector<DefinedName> defined_names_;
  std::vector<std::string> not_read_;
  std::vector<bool> blank_shows_; // by XF: an empty cell of that look shows a fill or border
  std::size_t blank_cells_ = 0;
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
