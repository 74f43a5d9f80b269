#include "characteristic_values_sheet.h"

#include <array>

#include "batch_run.h"

namespace trevallo {

namespace {

constexpr const char *kStep = "写入特征值统计表";

// The columns of the sheet, A to N.
constexpr std::array<const char *, 14> kHeader = {
    "工作表", "年份",   "测次",   "最大值",   "最大值日期", "最小值",   "最小值日期",
    "变幅",   "平均值", "首测值", "首测日期", "末测值",     "末测日期", "缺测数"};
constexpr std::int32_t kColumns = static_cast<std::int32_t>(kHeader.size());
constexpr std::array<double, 14> kWidths = {14, 8, 6, 10, 12, 10, 12, 10, 10, 10, 12, 10, 12, 8};

std::string ColumnLetter(int column) { return std::string(1, static_cast<char>('A' + column)); }

std::string Area(int first_column, int first_row, int last_column, int last_row) {
  return ColumnLetter(first_column) + std::to_string(first_row) + ":" + ColumnLetter(last_column) +
         std::to_string(last_row);
}

std::string DecimalFormat(int decimals) {
  return decimals > 0 ? "0." + std::string(static_cast<std::size_t>(decimals), '0') : "0";
}

// The last row (counted from the first data row, from 1) holding anything in either column.
std::size_t UsedRows(const std::vector<Value> &dates, const std::vector<Value> &values) {
  const auto blank = [](const Value &v) {
    return v.IsEmpty() || (v.IsText() && v.AsText().empty());
  };
  std::size_t rows = std::max(dates.size(), values.size());
  while (rows > 0 && (rows > dates.size() || blank(dates[rows - 1])) &&
         (rows > values.size() || blank(values[rows - 1]))) {
    --rows;
  }
  return rows;
}

PointCells ReadPoint(Workbook &workbook, const std::string &name, bool date1904) {
  PointCells cells;
  cells.sheet = name;
  cells.date1904 = date1904;
  auto sheet = workbook.SheetByName(name);
  cells.dates = sheet->GetRange(kXValuesAddress)->ReadValues();
  cells.values = sheet->GetRange(kYValuesAddress)->ReadValues();
  // The formats of the rows in use only: the empty rows below them have none of their own.
  const std::size_t used = UsedRows(cells.dates, cells.values);
  if (used > 0) {
    const std::string last = std::to_string(used + 1);
    cells.date_format = sheet->GetRange("A2:A" + last)->NumberFormat();
    cells.value_format = sheet->GetRange("B2:B" + last)->NumberFormat();
  }
  return cells;
}

void AppendRow(std::vector<Value> &out, const std::string &sheet, const CharacteristicRow &row) {
  out.emplace_back(sheet);
  out.push_back(row.year ? Value(static_cast<std::int32_t>(row.year)) : Value(kPeriodText));
  out.emplace_back(static_cast<double>(row.count));
  if (row.count == 0) {
    out.emplace_back(kNoReadingText);
    for (int i = 0; i < 9; ++i)
      out.emplace_back();
  } else {
    for (const DatedReading *reading : {&row.maximum, &row.minimum}) {
      out.emplace_back(reading->value);
      out.emplace_back(reading->date);
    }
    out.emplace_back(row.amplitude);
    out.emplace_back(row.mean);
    for (const DatedReading *reading : {&row.first, &row.last}) {
      out.emplace_back(reading->value);
      out.emplace_back(reading->date);
    }
  }
  out.emplace_back(static_cast<double>(row.gaps));
}

// The number format of each column of a point's block.
std::array<std::string, 14> BlockFormats(const PointCharacteristics &point) {
  const std::string value = DecimalFormat(point.decimals);
  const std::string &date = point.date_format;
  return {
      "General", "0",  "0",   value, date, value, date, value, DecimalFormat(point.decimals + 1),
      value,     date, value, date,  "0"};
}

void WriteBlock(Sheet &sheet, const PointCharacteristics &point, int first_row) {
  std::vector<Value> values;
  for (const CharacteristicRow &row : point.years)
    AppendRow(values, point.sheet, row);
  AppendRow(values, point.sheet, point.period);
  const int last_row = first_row + static_cast<int>(point.years.size());
  sheet.GetRange(Area(0, first_row, kColumns - 1, last_row))->WriteValues(values, kColumns);
  const auto formats = BlockFormats(point);
  // Neighbouring columns of one format are formatted together.
  for (int column = 1; column < kColumns;) {
    int end = column;
    while (end + 1 < kColumns && formats[end + 1] == formats[column])
      ++end;
    sheet.GetRange(Area(column, first_row, end, last_row))->SetNumberFormat(formats[column]);
    column = end + 1;
  }
  sheet.GetRange(Area(0, first_row, kColumns - 1, last_row))->SetThinBorders();
}

} // namespace

CharacteristicsSheetError::CharacteristicsSheetError(const std::string &worksheet,
                                                     const std::string &cause)
    : Error(std::string("写入特征值统计表失败") +
                (worksheet.empty() ? "" : "（工作表 " + worksheet + "）") + "：" + cause,
            kStep, Place{{}, {}, worksheet, {}}, cause) {}

std::vector<PointCharacteristics> ReadCharacteristics(Workbook &workbook) {
  std::vector<PointCharacteristics> points;
  const bool date1904 = workbook.Date1904();
  const std::int32_t count = workbook.WorksheetCount();
  for (std::int32_t i = 1; i <= count; ++i) {
    const std::string name = workbook.WorksheetName(i);
    try {
      points.push_back(ComputeCharacteristics(ReadPoint(workbook, name, date1904)));
    } catch (const CharacteristicsSheetError &) {
      throw;
    } catch (const std::exception &e) {
      throw CharacteristicsSheetError(name, e.what());
    }
  }
  return points;
}

void WriteCharacteristicsSheet(Workbook &workbook,
                               const std::vector<PointCharacteristics> &points) {
  auto sheet = workbook.AddWorksheetAfterLast(kCharacteristicsSheetName);
  std::vector<Value> header(kHeader.begin(), kHeader.end());
  auto header_range = sheet->GetRange(Area(0, 1, kColumns - 1, 1));
  header_range->WriteValues(header, kColumns);
  header_range->SetThinBorders();
  int row = 2;
  for (const PointCharacteristics &point : points) {
    WriteBlock(*sheet, point, row);
    row += static_cast<int>(point.years.size()) + 2; // its rows, the period's, one empty
  }
  for (int column = 0; column < kColumns; ++column) {
    sheet->GetRange(ColumnLetter(column) + ":" + ColumnLetter(column))
        ->SetColumnWidth(kWidths[static_cast<std::size_t>(column)]);
  }
  sheet->FreezeTopRows(1);
}

void AddCharacteristicsSheet(Workbook &workbook) {
  try {
    WriteCharacteristicsSheet(workbook, ReadCharacteristics(workbook));
  } catch (const CharacteristicsSheetError &) {
    throw;
  } catch (const std::exception &e) {
    throw CharacteristicsSheetError("", e.what());
  }
}

} // namespace trevallo
