#include "workbook/biff/xls_sheet_look_records.h"

#include <algorithm>

namespace trevallo::workbook {
namespace {

std::uint16_t ColumnIndex(std::uint16_t column) {
  return static_cast<std::uint16_t>(std::min<unsigned>(column, kMaxColumns - 1));
}

// The kind of drawing object an OBJ's common data (ftCmo) names, in the user's words.
const char *ObjectKind(std::uint16_t kind) {
  switch (kind) {
  case 0x05: return "图表";
  case 0x08: return "图片";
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
  case 0x14: return "控件";
  default: return "图形";
  }
}

} // namespace

bool XlsSheetLookRecords::Read(BiffRecordStream &records, const BiffRecord &record) {
  switch (record.type) {
  case biff::kColInfo: ReadColumn(record); return true;
  case biff::kRow: ReadRow(record); return true;
  case biff::kDefaultRowHeight: ReadDefaultRowHeight(record); return true;
  case biff::kMergedCells: ReadMergedCells(record); return true;
  case biff::kWindow2: ReadWindow2(record); return true;
  case biff::kPane: ReadPane(record); return true;
  case biff::kSelection: ReadSelection(record); return true;
  case biff::kObj: ReadObject(record); return true;
  case biff::kTxo: ReadTextObject(records, record); return true;
  case biff::kNote: ReadNote(record); return true;
  default: return false;
  }
}

void XlsSheetLookRecords::ReadColumn(const BiffRecord &record) {
  stream_.Need(record, 10);
  ColumnLook column;
  const unsigned first = BiffU16(record.data, 0);
  const unsigned last = std::min<unsigned>(BiffU16(record.data, 2), kMaxColumns - 1);
  if (first > last) return;
  column.first = static_cast<std::uint16_t>(first);
  column.last = static_cast<std::uint16_t>(last);
  column.width = BiffU16(record.data, 4) / 256.0;
  column.style = BiffU16(record.data, 6);
  const std::uint16_t options = BiffU16(record.data, 8);
  column.hidden = (options & 0x0001) != 0;
  column.outline_level = static_cast<std::uint8_t>((options >> 8) & 0x07);
  column.collapsed = (options & 0x1000) != 0;
  std::vector<ColumnLook> &columns = sheet_.look.columns;
  if (!columns.empty() && columns.back().last >= column.first) return;
  columns.push_back(column);
}

void XlsSheetLookRecords::ReadRow(const BiffRecord &record) {
  stream_.Need(record, 16);
  const std::uint16_t height = BiffU16(record.data, 6);
  const std::uint16_t flags = BiffU16(record.data, 12);
  RowLook row;
  row.row = BiffU16(record.data, 0);
  row.hidden = (flags & 0x0020) != 0;
  row.outline_level = static_cast<std::uint8_t>(flags & 0x07);
  row.collapsed = (flags & 0x0010) != 0;
  if ((flags & 0x0040) != 0 && (height & 0x8000) == 0) row.points = (height & 0x7FFF) / 20.0;
  if (!row.hidden && row.points == 0 && row.outline_level == 0 && !row.collapsed) return;
  std::vector<RowLook> &rows = sheet_.look.rows;
  if (!rows.empty() && rows.back().row >= row.row) return;
  rows.push_back(row);
}

void XlsSheetLookRecords::ReadDefaultRowHeight(const BiffRecord &record) {
  if (record.data.size() >= 4) sheet_.look.default_row_points = BiffU16(record.data, 2) / 20.0;
}

void XlsSheetLookRecords::ReadMergedCells(const BiffRecord &record) {
  stream_.Need(record, 2);
  const std::size_t count = BiffU16(record.data, 0);
  if (count > (record.data.size() - 2) / 8)
    stream_.Fail(stream_.Where(record) + "的区域数超出其长度");
  for (std::size_t i = 0; i < count; ++i) {
    CellArea area;
    area.first_row = BiffU16(record.data, 2 + 8 * i);
    area.last_row = BiffU16(record.data, 4 + 8 * i);
    const unsigned first = BiffU16(record.data, 6 + 8 * i);
    const unsigned last = BiffU16(record.data, 8 + 8 * i);
    if (area.first_row > area.last_row || first > last || last >= kMaxColumns) continue;
    area.first_column = static_cast<std::uint16_t>(first);
    area.last_column = static_cast<std::uint16_t>(last);
    sheet_.look.merged.push_back(area);
  }
}

void XlsSheetLookRecords::ReadWindow2(const BiffRecord &record) {
  if (record.data.size() >= 2) frozen_ = (BiffU16(record.data, 0) & 0x0008) != 0;
}

void XlsSheetLookRecords::ReadPane(const BiffRecord &record) {
  if (record.data.size() < 10) return;
  FrozenPane pane;
  pane.columns = ColumnIndex(BiffU16(record.data, 0));
  pane.rows = BiffU16(record.data, 2);
  pane.top_row = BiffU16(record.data, 4);
  pane.left_column = ColumnIndex(BiffU16(record.data, 6));
  pane_ = pane;
  active_pane_ = static_cast<std::uint8_t>(record.data[8]);
}

// The active cell is that of the active pane's selection.
void XlsSheetLookRecords::ReadSelection(const BiffRecord &record) {
  if (record.data.size() < 5 || static_cast<std::uint8_t>(record.data[0]) != active_pane_) return;
  sheet_.look.active_cell = std::pair<std::uint32_t, std::uint16_t>(
      BiffU16(record.data, 1), ColumnIndex(BiffU16(record.data, 3)));
}

// An OBJ starts with its common data (ftCmo): the kind of object and its id.
void XlsSheetLookRecords::ReadObject(const BiffRecord &record) {
  comment_object_.reset();
  if (record.data.size() < 8 || BiffU16(record.data, 0) != 0x15) return;
  const std::uint16_t kind = BiffU16(record.data, 4);
  // An autofilter's or a validation list's drop-down button (a combo box marked fUIObj) is part
  // of that kind, which brings its own, not a control of the user's.
  if (kind == 0x14 && record.data.size() >= 10 && (BiffU16(record.data, 8) & 0x0100)) return;
  if (kind == 0x19) {
    comment_object_ = BiffU16(record.data, 6);
  } else {
    ++objects_not_read_[ObjectKind(kind)];
  }
}

// A TXO's text is in the CONTINUE records after it, each starting with its own flags byte;
// the formatting runs follow in the last one.
void XlsSheetLookRecords::ReadTextObject(BiffRecordStream &records, const BiffRecord &record) {
  std::vector<std::string_view> continues;
  while (records.PeekType() == biff::kContinue)
    continues.push_back(records.Next().data);
  if (!comment_object_) return;
  const std::uint16_t id = *comment_object_;
  comment_object_.reset();
  stream_.Need(record, 12);
  const std::size_t length = BiffU16(record.data, 10);
  std::string text;
  if (length > 0 && !continues.empty()) {
    BiffContinuedReader reader(continues, stream_.path(), stream_.Where(record));
    const bool wide = (reader.U8() & 0x01) != 0;
    text = reader.Characters(length, wide);
  }
  context_.budget.CountText(text.size(), stream_, record);
  comment_texts_[id] = std::move(text);
}

void XlsSheetLookRecords::ReadNote(const BiffRecord &record) {
  stream_.Need(record, 8);
  CellComment note;
  note.row = BiffU16(record.data, 0);
  const unsigned column = BiffU16(record.data, 2);
  if (note.row >= kMaxRows || column >= kMaxColumns) {
    stream_.Fail(stream_.Where(record) + "的单元格位置超出工作表范围");
  }
  note.column = static_cast<std::uint16_t>(column);
  if (record.data.size() > 10) note.author = stream_.Alone(record, 8).UnicodeString(2);
  notes_.push_back(std::move(note));
  note_objects_.push_back(BiffU16(record.data, 6));
}

void XlsSheetLookRecords::Finish() {
  if (frozen_ && pane_ && (pane_->rows > 0 || pane_->columns > 0)) sheet_.look.pane = pane_;
  for (std::size_t i = 0; i < notes_.size(); ++i) {
    const auto text = comment_texts_.find(note_objects_[i]);
    if (text != comment_texts_.end()) notes_[i].text = text->second;
    sheet_.look.comments.push_back(std::move(notes_[i]));
  }
  std::string objects;
  for (const auto &[kind, count] : objects_not_read_)
    objects += (objects.empty() ? "" : "、") + std::to_string(count) + " 个" + kind;
  if (!objects.empty()) {
    context_.not_read.push_back("工作表“" + sheet_.name + "”中的 " + objects +
                                "未能带到结果文件中");
  }
}

} // namespace trevallo::workbook
