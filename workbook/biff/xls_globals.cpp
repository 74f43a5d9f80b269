#include "workbook/biff/xls_globals.h"

#include <iterator>

#include "workbook/biff/xls_defined_names.h"

namespace trevallo::workbook {
namespace {

class GlobalsReader {
public:
  explicit GlobalsReader(const XlsStream &stream)
      : stream_(stream), records_(stream.RecordsFrom(0)) {}

  XlsGlobals Read() {
    const BiffRecord bof = records_.Next();
    stream_.CheckBof(bof);
    if (BiffU16(bof.data, 2) != biff::kBofGlobals) stream_.Fail("工作簿流不以工作簿全局数据开始");
    for (;;) {
      const BiffRecord record = records_.Next();
      if (record.type == biff::kEof) break;
      OnRecord(record);
    }
    Finish();
    return std::move(globals_);
  }

private:
  void OnRecord(const BiffRecord &record) {
    switch (record.type) {
    case biff::kFilePass: stream_.Fail(kXlsEncrypted);
    case biff::kBof:
      stream_.Fail(stream_.Where(record) + "出现在工作簿全局数据中（缺少 EOF 记录）");
    case biff::kBoundSheet: ReadBoundSheet(record); break;
    case biff::kSst: ReadSst(record); break;
    case biff::kXf: ReadXf(record); break;
    case biff::kStyle: ReadStyle(record); break;
    case biff::kSupBook: names_.ReadSupBook(record); break;
    case biff::kExternSheet: names_.ReadExternSheet(stream_, records_, record); break;
    case biff::kName: names_.ReadName(stream_, record); break;
    case biff::kFormat: ReadFormat(record); break;
    case biff::kFont: ReadFont(record); break;
    case biff::kPalette: ReadPalette(record); break;
    case biff::kDateMode: globals_.date1904 = Flag(record); break;
    case biff::kProtect: globals_.structure_locked = Flag(record); break;
    default: break;
    }
  }

  void Finish() {
    globals_.end = records_.position();
    globals_.formats.Finish();
    std::vector<std::string> sheet_names;
    for (const XlsSheetEntry &entry : globals_.sheets)
      sheet_names.push_back(entry.name);
    names_.Finish(sheet_names, globals_.not_read);
    globals_.formula_names = names_.formula_names();
    globals_.defined_names = names_.TakeDefinedNames();
  }

  // DATEMODE, PROTECT: one word, non-zero for yes.
  bool Flag(const BiffRecord &record) const {
    stream_.Need(record, 2);
    return BiffU16(record.data, 0) != 0;
  }

  void ReadBoundSheet(const BiffRecord &record) {
    stream_.Need(record, 8);
    XlsSheetEntry entry;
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
    entry.name = stream_.Continued(records_, record, 6).UnicodeString(1);
    globals_.sheets.push_back(std::move(entry));
  }

  void ReadSst(const BiffRecord &record) {
    BiffContinuedReader table = stream_.Continued(records_, record, 0);
    table.U32(); // references in the workbook, not needed
    const std::uint32_t unique = table.U32();
    // Every entry takes at least three bytes, so the count is bounded by the record's size.
    if (unique > table.RemainingBytes() / 3) {
      stream_.Fail(stream_.Where(record) + "声明了 " + std::to_string(unique) +
                   " 个字符串，超出其数据所能容纳的数量");
    }
    std::vector<std::string> &sst = globals_.sst;
    sst.clear();
    sst.reserve(unique);
    for (std::uint32_t i = 0; i < unique; ++i)
      sst.push_back(table.RichExtendedString());
  }

  void ReadXf(const BiffRecord &record) {
    stream_.Need(record, 4);
    globals_.formats.AddXf(BiffU16(record.data, 2));
    globals_.looks.AddXf(record.data);
  }

  // A STYLE names a style XF: one of Excel's built-in styles by number, or one of the user's.
  void ReadStyle(const BiffRecord &record) {
    stream_.Need(record, 4);
    const std::uint16_t field = BiffU16(record.data, 0);
    XlsNamedStyle style;
    style.xf = field & 0x0FFF;
    if ((field & 0x8000) != 0) {
      if (!NameBuiltInStyle(record, style)) return;
    } else {
      style.name = stream_.Continued(records_, record, 2).UnicodeString(2);
    }
    if (style.builtin == 0 || style.name.empty()) return; // Normal is the format's own first
    globals_.styles.push_back(std::move(style));
  }

  static bool NameBuiltInStyle(const BiffRecord &record, XlsNamedStyle &style) {
    static const char *const kBuiltIn[] = {
        "Normal",  "RowLevel_", "ColLevel_",    "Comma",     "Currency",
        "Percent", "Comma [0]", "Currency [0]", "Hyperlink", "Followed Hyperlink"};
    const unsigned number = static_cast<std::uint8_t>(record.data[2]);
    if (number >= std::size(kBuiltIn)) return false;
    style.builtin = static_cast<int>(number);
    style.name = kBuiltIn[number];
    // Outline levels' styles are named by their level, from 1.
    if (number == 1 || number == 2) {
      style.name += std::to_string(static_cast<std::uint8_t>(record.data[3]) + 1);
    }
    return true;
  }

  void ReadFormat(const BiffRecord &record) {
    stream_.Need(record, 2);
    const std::uint16_t id = BiffU16(record.data, 0);
    std::string code = stream_.Continued(records_, record, 2).UnicodeString(2);
    globals_.chart_globals.number_formats[id] = code;
    globals_.formats.AddFormat(id, std::move(code));
  }

  // Cells and charts index one font table. A damaged FONT keeps its place (with the default
  // font), so the fonts after it keep their indices.
  void ReadFont(const BiffRecord &record) {
    const std::optional<biff::FontRecord> font = biff::DecodeFont(record.data);
    globals_.chart_globals.fonts.push_back(font.value_or(biff::FontRecord{}));
    globals_.looks.AddFont(font);
  }

  void ReadPalette(const BiffRecord &record) {
    globals_.chart_globals.palette.Read(record.data);
    globals_.looks.SetPalette(record.data);
  }

  const XlsStream &stream_;
  BiffRecordStream records_;
  XlsGlobals globals_;
  XlsDefinedNames names_;
};

} // namespace

XlsGlobals ReadXlsGlobals(const XlsStream &stream) { return GlobalsReader(stream).Read(); }

} // namespace trevallo::workbook
