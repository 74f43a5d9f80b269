#include "workbook/biff/xls_stream.h"

#include <cstdio>
#include <vector>

#include "workbook/biff/chart_records.h"
#include "workbook/biff/xls_page_setup_records.h"
#include "workbook/biff/xls_sheet_feature_records.h"
#include "workbook/model/errors.h"

namespace trevallo::workbook {
namespace {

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
  case biff::kHlink: return "HLINK";
  case biff::kHlinkTooltip: return "HLINKTOOLTIP";
  case biff::kDv: return "DV";
  case biff::kCondFmt: return "CONDFMT";
  case biff::kCf: return "CF";
  case biff::kAutofilter: return "AUTOFILTER";
  case biff::kSetup: return "SETUP";
  case biff::kHeader: return "HEADER";
  case biff::kFooter: return "FOOTER";
  default: {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%04X", type);
    return hex;
  }
  }
}

} // namespace

void XlsStream::Fail(const std::string &problem) const { throw FileFormatError(path_, problem); }

std::string XlsStream::Where(const BiffRecord &record) const {
  return RecordName(record.type) + " 记录（" + (sheet_.empty() ? "" : sheet_ + "，") + "偏移 " +
         std::to_string(record.offset) + "）";
}

void XlsStream::Need(const BiffRecord &record, std::size_t length) const {
  if (record.data.size() < length) Fail(Where(record) + "的长度不足");
}

BiffContinuedReader XlsStream::Continued(BiffRecordStream &records, const BiffRecord &record,
                                         std::size_t at) const {
  std::vector<std::string_view> segments{record.data.substr(at)};
  while (records.PeekType() == biff::kContinue)
    segments.push_back(records.Next().data);
  return BiffContinuedReader(std::move(segments), path_, Where(record));
}

BiffContinuedReader XlsStream::Alone(const BiffRecord &record, std::size_t at,
                                     std::size_t length) const {
  return BiffContinuedReader({record.data.substr(at, length)}, path_, Where(record));
}

void XlsStream::CheckBof(const BiffRecord &record) const {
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

void XlsStream::CheckSubstreamStart(std::size_t position) const {
  BiffRecordStream records = RecordsFrom(position);
  CheckBof(records.Next());
}

std::string_view XlsStream::Substream(std::size_t position) const {
  BiffRecordStream records = RecordsFrom(position);
  int depth = 0;
  do {
    const BiffRecord record = records.Next();
    if (record.type == biff::kBof) ++depth;
    if (record.type == biff::kEof) --depth;
  } while (depth > 0);
  return bytes_.substr(position, records.position() - position);
}

} // namespace trevallo::workbook
