#include "workbook/biff/xls_cell_records.h"

#include <algorithm>
#include <cstring>

namespace trevallo::workbook {
namespace {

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

// The records that give a cell; each ends the wait for the text result of a formula before it.
bool GivesCell(std::uint16_t type) {
  switch (type) {
  case biff::kNumber:
  case biff::kRk:
  case biff::kMulRk:
  case biff::kLabelSst:
  case biff::kLabel:
  case biff::kRString:
  case biff::kBoolErr:
  case biff::kFormula:
  case biff::kBlank:
  case biff::kMulBlank: return true;
  default: return false;
  }
}

bool Inside(const CellArea &area, std::uint32_t row, std::uint16_t column) {
  return row >= area.first_row && row <= area.last_row && column >= area.first_column &&
         column <= area.last_column;
}

} // namespace

bool XlsCellRecords::Read(BiffRecordStream &records, const BiffRecord &record) {
  if (GivesCell(record.type)) pending_string_.reset();
  switch (record.type) {
  case biff::kNumber: ReadNumber(record); return true;
  case biff::kRk: ReadRk(record); return true;
  case biff::kMulRk: ReadMulRk(record); return true;
  case biff::kLabelSst: ReadLabelSst(record); return true;
  case biff::kLabel:
  case biff::kRString: ReadLabel(records, record); return true;
  case biff::kBoolErr: ReadBoolErr(record); return true;
  case biff::kFormula: ReadFormula(record); return true;
  case biff::kString: ReadString(records, record); return true;
  case biff::kSharedFormula: ReadSharedFormula(record); return true;
  case biff::kBlank: ReadBlank(record); return true;
  case biff::kMulBlank: ReadMulBlank(record); return true;
  default: return false;
  }
}

void XlsCellRecords::ReadNumber(const BiffRecord &record) {
  stream_.Need(record, 14);
  AddCell(record, BiffU16(record.data, 4), BiffF64(record.data, 6));
}

void XlsCellRecords::ReadRk(const BiffRecord &record) {
  stream_.Need(record, 10);
  AddCell(record, BiffU16(record.data, 4), DecodeRk(BiffU32(record.data, 6)));
}

void XlsCellRecords::ReadMulRk(const BiffRecord &record) {
  const std::size_t count = ColumnRangeCount(record, 6);
  const std::uint16_t first = BiffU16(record.data, 2);
  for (std::size_t i = 0; i < count; ++i) {
    AddCell(record, BiffU16(record.data, 4 + 6 * i), DecodeRk(BiffU32(record.data, 6 + 6 * i)),
            static_cast<std::uint16_t>(first + i));
  }
}

void XlsCellRecords::ReadLabelSst(const BiffRecord &record) {
  stream_.Need(record, 10);
  const std::uint32_t index = BiffU32(record.data, 6);
  const std::vector<std::string> &sst = context_.globals.sst;
  if (index >= sst.size()) {
    stream_.Fail(stream_.Where(record) + "引用的共享字符串 " + std::to_string(index) + " 不存在");
  }
  AddCell(record, BiffU16(record.data, 4), sst[index]);
}

void XlsCellRecords::ReadLabel(BiffRecordStream &records, const BiffRecord &record) {
  stream_.Need(record, 6);
  std::string text = stream_.Continued(records, record, 6).UnicodeString(2);
  AddCell(record, BiffU16(record.data, 4), std::move(text));
}

CellError XlsCellRecords::ErrorOf(const BiffRecord &record, std::uint8_t code) const {
  const auto error = ErrorFromCode(code);
  if (!error)
    stream_.Fail(stream_.Where(record) + "的错误值代码 " + std::to_string(code) + " 无效");
  return *error;
}

void XlsCellRecords::ReadBoolErr(const BiffRecord &record) {
  stream_.Need(record, 8);
  const auto code = static_cast<std::uint8_t>(record.data[6]);
  const std::uint16_t xf = BiffU16(record.data, 4);
  if (record.data[7] == 0) {
    AddCell(record, xf, code != 0);
  } else {
    AddCell(record, xf, ErrorOf(record, code));
  }
}

void XlsCellRecords::ReadFormula(const BiffRecord &record) {
  stream_.Need(record, 22);
  const std::size_t count = BiffU16(record.data, 20);
  if (record.data.size() - 22 < count) stream_.Fail(stream_.Where(record) + "的公式长度超出记录");
  // fAlwaysCalc and fCalcOnLoad: Excel sets the first for volatile formulas only; writers that
  // do not compute (Spreadsheet::WriteExcel) set both and save 0 as the result.
  const bool recalculate = (BiffU16(record.data, 14) & 0x0003) != 0;
  const std::uint16_t xf = BiffU16(record.data, 4);
  formulas_.push_back({BiffU16(record.data, 0), static_cast<std::uint16_t>(BiffU16(record.data, 2)),
                       std::string(record.data.substr(22, count)), recalculate,
                       context_.globals.formats.ForXf(xf).is_date});
  ReadFormulaResult(record, xf);
}

// The cached result: a number, or (marked by 0xFFFF in its last word) a kind and a value.
void XlsCellRecords::ReadFormulaResult(const BiffRecord &record, std::uint16_t xf) {
  if (BiffU16(record.data, 12) != 0xFFFF) {
    AddCell(record, xf, BiffF64(record.data, 6));
    return;
  }
  const auto result = static_cast<std::uint8_t>(record.data[8]);
  switch (static_cast<std::uint8_t>(record.data[6])) {
  case 0: // a text, in the STRING record that follows
    AddCell(record, xf, std::string());
    pending_string_ = sheet_.cells.size() - 1;
    return;
  case 1: AddCell(record, xf, result != 0); return;
  case 2: AddCell(record, xf, ErrorOf(record, result)); return;
  case 3: AddCell(record, xf, std::string()); return;
  default: stream_.Fail(stream_.Where(record) + "的结果类型无效");
  }
}

void XlsCellRecords::ReadString(BiffRecordStream &records, const BiffRecord &record) {
  if (!pending_string_) return;
  std::string value = stream_.Continued(records, record, 0).UnicodeString(2);
  context_.budget.CountText(value.size(), stream_, record);
  sheet_.cells[*pending_string_].value = std::move(value);
  pending_string_.reset();
}

void XlsCellRecords::ReadSharedFormula(const BiffRecord &record) {
  stream_.Need(record, 10);
  SharedFormula shared;
  shared.area.first_row = BiffU16(record.data, 0);
  shared.area.last_row = BiffU16(record.data, 2);
  shared.area.first_column = static_cast<std::uint8_t>(record.data[4]);
  shared.area.last_column = static_cast<std::uint8_t>(record.data[5]);
  const std::size_t count = BiffU16(record.data, 8);
  if (record.data.size() - 10 < count) stream_.Fail(stream_.Where(record) + "的公式长度超出记录");
  shared.tokens = std::string(record.data.substr(10, count));
  shared_[{shared.area.first_row, shared.area.first_column}] = std::move(shared);
}

void XlsCellRecords::ReadBlank(const BiffRecord &record) {
  stream_.Need(record, 6);
  AddBlank(record, BiffU16(record.data, 2), BiffU16(record.data, 4));
}

void XlsCellRecords::ReadMulBlank(const BiffRecord &record) {
  const std::size_t count = ColumnRangeCount(record, 2);
  const std::uint16_t first = BiffU16(record.data, 2);
  for (std::size_t i = 0; i < count; ++i)
    AddBlank(record, static_cast<std::uint16_t>(first + i), BiffU16(record.data, 4 + 2 * i));
}

// The cells of a MULRK or MULBLANK: row, first column, `item` bytes a cell, last column; the
// column range must be what the length holds.
std::size_t XlsCellRecords::ColumnRangeCount(const BiffRecord &record, std::size_t item) const {
  stream_.Need(record, 6);
  const std::size_t count = (record.data.size() - 6) / item;
  const std::uint16_t first = BiffU16(record.data, 2);
  const std::uint16_t last = BiffU16(record.data, record.data.size() - 2);
  if ((record.data.size() - 6) % item != 0 || count == 0 || last < first ||
      static_cast<std::size_t>(last - first) + 1 != count) {
    stream_.Fail(stream_.Where(record) + "的列范围与其长度不符");
  }
  return count;
}

// An empty cell is kept only where its look shows: a fill or a border. Their number is bounded,
// as a sheet formatted to its last row would otherwise ask for millions of cells.
void XlsCellRecords::AddBlank(const BiffRecord &record, std::uint16_t column, std::uint16_t xf) {
  if (!context_.budget.BlankShows(context_.globals.looks, xf)) return;
  if (!context_.budget.TakeBlank(context_.not_read)) return;
  AddCell(record, xf, std::monostate{}, column);
}

void XlsCellRecords::AddCell(const BiffRecord &record, std::uint16_t xf, CellValue value,
                             std::optional<std::uint16_t> column) {
  Cell cell;
  cell.row = BiffU16(record.data, 0);
  cell.column = column ? *column : BiffU16(record.data, 2);
  if (cell.row >= kMaxRows || cell.column >= kMaxColumns) {
    stream_.Fail(stream_.Where(record) + "的单元格位置（行 " + std::to_string(cell.row + 1) +
                 "，列 " + std::to_string(cell.column + 1) + "）超出工作表范围");
  }
  if (const auto *text = std::get_if<CellText>(&value)) {
    context_.budget.CountText(text->size(), stream_, record);
  }
  const NumberLook &look = context_.globals.formats.ForXf(xf);
  cell.is_date = look.is_date && std::holds_alternative<double>(value);
  cell.value = std::move(value);
  sheet_.cells.push_back(std::move(cell));
  sheet_.number_formats.push_back(look.code);
  sheet_.xfs.push_back(xf);
}

// A formula that starts with a reference to a shared formula (tExp) takes its tokens from the
// SHRFMLA of that cell; one that refers to an array or a data table is not turned.
TurnedFormula XlsCellRecords::Turn(std::uint32_t row, std::uint16_t column,
                                   std::string_view tokens) const {
  const FormulaNames &names = context_.globals.formula_names;
  const FormulaBase base{row, column};
  if (tokens.empty() || tokens[0] != 0x01 || tokens.size() < 5) {
    return FormulaText(tokens, names, base);
  }
  const auto found =
      shared_.find({BiffU16(tokens, 1), static_cast<std::uint16_t>(BiffU16(tokens, 3))});
  if (found != shared_.end() && Inside(found->second.area, row, column)) {
    return FormulaText(found->second.tokens, names, base);
  }
  TurnedFormula untaken;
  untaken.untaken = "数组公式或模拟运算表";
  return untaken;
}

void XlsCellRecords::Finish() {
  std::size_t untaken = 0;
  std::string first_untaken;
  for (const PendingFormula &pending : formulas_) {
    TurnedFormula turned = Turn(pending.row, pending.column, pending.tokens);
    if (pending.recalculate) {
      StaleFormula stale;
      stale.row = pending.row;
      stale.column = pending.column;
      stale.is_date = pending.is_date;
      if (turned.text) {
        stale.text = static_cast<std::uint32_t>(sheet_.formula_texts.size());
        sheet_.formula_texts.push_back(*turned.text);
      }
      sheet_.stale_formulas.push_back(stale);
    }
    if (turned.text) {
      sheet_.look.formulas.push_back({pending.row, pending.column, std::move(*turned.text)});
    } else if (untaken++ == 0) {
      first_untaken = ColumnLetters(pending.column) + std::to_string(pending.row + 1) + "（" +
                      turned.untaken + "）";
    }
  }
  std::sort(sheet_.look.formulas.begin(), sheet_.look.formulas.end(),
            [](const CellFormula &a, const CellFormula &b) {
              return a.row != b.row ? a.row < b.row : a.column < b.column;
            });
  if (untaken > 0) {
    context_.not_read.push_back("工作表“" + sheet_.name + "”中有 " + std::to_string(untaken) +
                                " 个公式无法转换，只保留了计算结果，首个在单元格 " + first_untaken);
  }
}

} // namespace trevallo::workbook
