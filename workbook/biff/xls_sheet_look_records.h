// The look records of a legacy worksheet: column widths and outline levels (COLINFO), row
// heights and outline levels (ROW, DEFAULTROWHEIGHT), merged cells, the frozen pane and the active
// cell (WINDOW2, PANE, SELECTION), and its drawing objects (OBJ), of which comments are read (NOTE
// and the text of their TXO) and the rest counted as not read, but for the drop-down buttons of an
// autofilter or a validation list (which come with those, xls_sheet_feature_records.h).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "workbook/biff/xls_worksheet.h"

namespace trevallo::workbook {

class XlsSheetLookRecords {
public:
  XlsSheetLookRecords(const XlsSheetContext &context, LegacySheet &sheet)
      : context_(context), stream_(context.stream), sheet_(sheet) {}

  // Reads `record` when it is a look record (CONTINUE records after it taken from `records`);
  // false for any other.
  bool Read(BiffRecordStream &records, const BiffRecord &record);
  // Puts the pane and the comments into the sheet's look once all is read, and tells the
  // objects not read in the context's `not_read`.
  void Finish();

private:
  void ReadColumn(const BiffRecord &record);
  void ReadRow(const BiffRecord &record);
  void ReadDefaultRowHeight(const BiffRecord &record);
  void ReadMergedCells(const BiffRecord &record);
  void ReadWindow2(const BiffRecord &record);
  void ReadPane(const BiffRecord &record);
  void ReadSelection(const BiffRecord &record);
  void ReadObject(const BiffRecord &record);
  void ReadTextObject(BiffRecordStream &records, const BiffRecord &record);
  void ReadNote(const BiffRecord &record);

  const XlsSheetContext &context_;
  const XlsStream &stream_;
  LegacySheet &sheet_;
  bool frozen_ = false;
  std::optional<FrozenPane> pane_;
  std::uint8_t active_pane_ = 3;
  std::optional<std::uint16_t> comment_object_;        // the OBJ of a comment whose TXO comes next
  std::map<std::uint16_t, std::string> comment_texts_; // by object id
  std::vector<CellComment> notes_;
  std::vector<std::uint16_t> note_objects_;             // parallel to notes_
  std::map<std::string, std::size_t> objects_not_read_; // what kind -> how many
};

} // namespace trevallo::workbook
