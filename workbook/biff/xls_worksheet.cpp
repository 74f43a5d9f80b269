#include "workbook/biff/xls_worksheet.h"

#include "workbook/biff/xls_cell_records.h"
#include "workbook/biff/xls_sheet_feature_records.h"
#include "workbook/biff/xls_sheet_look_records.h"

namespace trevallo::workbook {

void XlsCellBudget::CountText(std::size_t bytes, const XlsStream &stream,
                              const BiffRecord &record) {
  text_bytes_ += bytes;
  if (text_bytes_ > kMaxTextBytes) {
    stream.Fail(stream.Where(record) + "：单元格文本总量超过 " +
                std::to_string(kMaxTextBytes >> 20) + " MB 的上限");
  }
}

bool XlsCellBudget::TakeBlank(std::vector<std::string> &not_read) {
  if (++blank_cells_ <= kMaxBlankCells) return true;
  if (blank_cells_ == kMaxBlankCells + 1) {
    not_read.push_back("超过 " + std::to_string(kMaxBlankCells) +
                       " 个带边框或填充的空单元格，其余空单元格的格式未带到结果文件中");
  }
  return false;
}

bool XlsCellBudget::BlankShows(const BiffCellLooks &looks, std::uint16_t xf) {
  if (blank_shows_.empty()) {
    blank_shows_.resize(looks.XfCount());
    for (std::size_t i = 0; i < blank_shows_.size(); ++i) {
      const CellLook look = looks.LookOf(static_cast<std::uint16_t>(i));
      blank_shows_[i] = !look.fill.pattern.empty() || !look.border.left.style.empty() ||
                        !look.border.right.style.empty() || !look.border.top.style.empty() ||
                        !look.border.bottom.style.empty();
    }
  }
  return xf < blank_shows_.size() && blank_shows_[xf];
}

namespace {

// Walks the substream: the worksheet's own records go to the cell and look readers; the records
// of a substream nested in it (an embedded chart, counted by its OBJ) do not.
class WorksheetWalker {
public:
  WorksheetWalker(const XlsSheetContext &context, LegacySheet &sheet)
      : stream_(context.stream), kinds_(context.kinds), sheet_(sheet), cells_(context, sheet),
        looks_(context, sheet), features_(context, sheet) {}

  std::size_t Read(std::size_t position) {
    BiffRecordStream records = stream_.RecordsFrom(position);
    stream_.CheckBof(records.Next());
    int depth = 1;
    while (depth > 0) {
      const BiffRecord record = records.Next();
      if (record.type == biff::kBof) {
        OnBof(record, ++depth);
      } else if (record.type == biff::kEof) {
        OnEof(records, --depth);
      } else if (depth == 1) {
        kinds_.Notice(record, sheet_.name);
        if (!cells_.Read(records, record) && !looks_.Read(records, record)) {
          features_.Read(record);
        }
      }
    }
    cells_.Finish();
    looks_.Finish();
    features_.Finish();
    return records.position();
  }

private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // The first chart embedded in the worksheet is kept, BOF to EOF.
  void OnBof(const BiffRecord &record, int depth) {
    if (depth == 2 && sheet_.chart_records.empty() && record.data.size() >= 4 &&
        BiffU16(record.data, 2) == biff::kBofChart) {
      chart_start_ = record.offset;
    }
  }

  void OnEof(const BiffRecordStream &records, int depth) {
    if (depth != 1 || chart_start_ == kNone) return;
    sheet_.chart_records =
        std::string(stream_.bytes().substr(chart_start_, records.position() - chart_start_));
    chart_start_ = kNone;
  }

  const XlsStream &stream_;
  XlsSheetKinds &kinds_;
  LegacySheet &sheet_;
  XlsCellRecords cells_;
  XlsSheetLookRecords looks_;
  XlsSheetFeatureRecords features_;
  std::size_t chart_start_ = kNone; // the first embedded chart's BOF
};

} // namespace

std::size_t ReadXlsWorksheet(const XlsSheetContext &context, std::size_t position,
                             LegacySheet &sheet) {
  return WorksheetWalker(context, sheet).Read(position);
}

} // namespace trevallo::workbook
