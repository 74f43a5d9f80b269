#include "workbook/biff/xls_sheet_kinds.h"

#include <algorithm>

namespace trevallo::workbook {
namespace {

constexpr std::uint16_t kHeader = 0x0014;
constexpr std::uint16_t kFooter = 0x0015;
constexpr std::uint16_t kLeftMargin = 0x0026;
constexpr std::uint16_t kRightMargin = 0x0027;
constexpr std::uint16_t kTopMargin = 0x0028;
constexpr std::uint16_t kBottomMargin = 0x0029;
constexpr std::uint16_t kAutofilterInfo = 0x009D;
constexpr std::uint16_t kAutofilter = 0x009E;
constexpr std::uint16_t kSetup = 0x00A1;
constexpr std::uint16_t kCondFmt = 0x01B0;
constexpr std::uint16_t kCf = 0x01B1;
constexpr std::uint16_t kDval = 0x01B2;
constexpr std::uint16_t kHlink = 0x01B8;
constexpr std::uint16_t kDv = 0x01BE;

// A margin other than Excel's default (0.75 inch at the sides, 1 at top and bottom).
bool MarginSet(const BiffRecord &record) {
  if (record.data.size() < 8) return false;
  const bool side = record.type == kLeftMargin || record.type == kRightMargin;
  return BiffF64(record.data, 0) != (side ? 0.75 : 1.0);
}

// Writers put a SETUP record in every worksheet; only one read from a printer setting
// (fNoPls clear) that turns the page, scales it or numbers its first page says something.
bool SetupSet(const BiffRecord &record) {
  if (record.data.size() < 12) return false;
  const std::uint16_t options = BiffU16(record.data, 10);
  if (options & 0x0004) return false;
  const std::uint16_t scale = BiffU16(record.data, 2);
  return !(options & 0x0002) || (scale != 0 && scale != 100) || (options & 0x0080);
}

bool OutlineLevel(const BiffRecord &record) {
  if (record.type == biff::kRow) return record.data.size() >= 14 && (BiffU16(record.data, 12) & 7);
  return record.data.size() >= 10 && (BiffU16(record.data, 8) & 0x0700);
}

} // namespace

void XlsSheetKinds::Notice(const BiffRecord &record, const std::string &sheet) {
  switch (record.type) {
  case kHlink: Seen(Hyperlinks, sheet); break;
  case kDval:
  case kDv: Seen(Validation, sheet); break;
  case kCondFmt:
  case kCf: Seen(ConditionalFormats, sheet); break;
  case kAutofilterInfo:
  case kAutofilter: Seen(Autofilter, sheet); break;
  case kSetup:
    if (SetupSet(record)) Seen(PageSetup, sheet);
    break;
  case kHeader:
  case kFooter:
    if (record.data.size() >= 2 && BiffU16(record.data, 0) > 0) Seen(PageSetup, sheet);
    break;
  case kLeftMargin:
  case kRightMargin:
  case kTopMargin:
  case kBottomMargin:
    if (MarginSet(record)) Seen(PageSetup, sheet);
    break;
  case biff::kRow:
  case biff::kColInfo:
    if (OutlineLevel(record)) Seen(Outline, sheet);
    break;
  default: break;
  }
}

void XlsSheetKinds::Seen(Kind kind, const std::string &sheet) {
  std::vector<std::string> &sheets = sheets_[kind];
  if (std::find(sheets.begin(), sheets.end(), sheet) == sheets.end()) sheets.push_back(sheet);
}

void XlsSheetKinds::Tell(std::vector<std::string> &not_read) const {
  static constexpr std::array<const char *, Count> kNames = {"超链接",   "数据有效性", "条件格式",
                                                             "自动筛选", "页面设置",   "分级显示"};
  for (std::size_t kind = 0; kind < Count; ++kind) {
    if (sheets_[kind].empty()) continue;
    std::string where;
    for (const std::string &sheet : sheets_[kind])
      where += (where.empty() ? "“" : "、“") + sheet + "”";
    not_read.push_back("工作表" + where + "中的" + kNames[kind] + "未能带到结果文件中");
  }
}

} // namespace trevallo::workbook
