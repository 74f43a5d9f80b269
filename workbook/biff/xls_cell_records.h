// The cell records of a legacy worksheet: values (NUMBER, RK, MULRK, LABELSST, LABEL, RSTRING,
// BOOLERR), formulas with their cached results (FORMULA, the STRING after it, SHRFMLA) and the
// empty cells kept for their fill or border (BLANK, MULBLANK).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "workbook/biff/xls_worksheet.h"
#include "workbook/model/cell_reference.h"

namespace trevallo::workbook {

class XlsCellRecords {
public:
  XlsCellRecords(const XlsSheetContext &context, LegacySheet &sheet)
      : context_(context), stream_(context.stream), sheet_(sheet) {}

  // Reads `record` when it is a cell record (CONTINUE records after it taken from `records`);
  // false for any other.
  bool Read(BiffRecordStream &records, const BiffRecord &record);
  // Turns the formulas into the sheet's look once all are read; those not turned keep only their
  // cached values, told in the context's `not_read`. Those whose results are to be computed
  // again go among the sheet's stale formulas too.
  void Finish();

private:
  void ReadNumber(const BiffRecord &record);
  void ReadRk(const BiffRecord &record);
  void ReadMulRk(const BiffRecord &record);
  void ReadLabelSst(const BiffRecord &record);
  void ReadLabel(BiffRecordStream &records, const BiffRecord &record);
  void ReadBoolErr(const BiffRecord &record);
  void ReadFormula(const BiffRecord &record);
  void ReadFormulaResult(const BiffRecord &record, std::uint16_t xf);
  void ReadString(BiffRecordStream &records, const BiffRecord &record);
  void ReadSharedFormula(const BiffRecord &record);
  void ReadBlank(const BiffRecord &record);
  void ReadMulBlank(const BiffRecord &record);

  std::size_t ColumnRangeCount(const BiffRecord &record, std::size_t item) const;
  CellError ErrorOf(const BiffRecord &record, std::uint8_t code) const;
  void AddBlank(const BiffRecord &record, std::uint16_t column, std::uint16_t xf);
  void AddCell(const BiffRecord &record, std::uint16_t xf, CellValue value,
               std::optional<std::uint16_t> column = std::nullopt);
  TurnedFormula Turn(std::uint32_t row, std::uint16_t column, std::string_view tokens) const;

  struct SharedFormula {
    CellArea area;
    std::string tokens;
  };
  struct PendingFormula {
    std::uint32_t row;
    std::uint16_t column;
    std::string tokens;
    bool recalculate; // its flags ask for the result to be computed again
    bool is_date;     // its number format shows a date
  };

  const XlsSheetContext &context_;
  const XlsStream &stream_;
  LegacySheet &sheet_;
  std::optional<std::size_t> pending_string_; // the cell of a formula whose text result follows
  std::vector<PendingFormula> formulas_;
  std::map<std::pair<std::uint32_t, std::uint16_t>, SharedFormula> shared_; // by first cell
};

} // namespace trevallo::workbook
