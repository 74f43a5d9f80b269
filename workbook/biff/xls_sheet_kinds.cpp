#include "workbook/biff/xls_sheet_kinds.h"

#include <algorithm>

namespace trevallo::workbook {
namespace {

// Excel 2007's records beside the BIFF8 ones: rules of the new kinds (data bars, colour scales,
// icon sets, …) and filters by several values, colours or dates.
constexpr std::uint16_t kCf12 = 0x087A;
constexpr std::uint16_t kCondFmt12 = 0x0879;
constexpr std::uint16_t kAutofilter12 = 0x087E;

} // namespace

void XlsSheetKinds::Notice(const BiffRecord &record, const std::string &sheet) {
  switch (record.type) {
  case kCf12:
  case kCondFmt12: Seen(ConditionalFormats, sheet); break;
  case kAutofilter12: Seen(Autofilter, sheet); break;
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
