// The worksheet "特征值统计" of a result workbook: after a run, the characteristic values of every
// worksheet's charted cells (the X and Y ranges of its chart), read and written through the
// spreadsheet interface, so that both applications make the same sheet.
//
// The sheet goes behind every other sheet. Row 1 is the header, kept in view; then one block per
// worksheet in worksheet order, blocks apart by one empty row: a row per calendar year, then the
// period's ("全时段"). Values are numbers in the point's decimals (the mean one more), dates in the
// data's date format; a row without a reading says "无测值". Every block and the header are ruled.
#pragma once

#include <string>
#include <vector>

#include "base/error.h"

#include "characteristic_values.h"
#include "spreadsheet_automation.h"

namespace trevallo {

inline constexpr const char *kCharacteristicsSheetName = "特征值统计";
inline constexpr const char *kPeriodText = "全时段";
inline constexpr const char *kNoReadingText = "无测值";

// Writing the sheet failed; place().sheet is the worksheet being read, when one was.
class CharacteristicsSheetError : public Error {
public:
  CharacteristicsSheetError(const std::string &worksheet, const std::string &cause);
};

// The characteristic values of every worksheet of `workbook`, in worksheet order.
std::vector<PointCharacteristics> ReadCharacteristics(Workbook &workbook);

// Adds the sheet to `workbook` for `points`.
void WriteCharacteristicsSheet(Workbook &workbook, const std::vector<PointCharacteristics> &points);

// Both, for a workbook a complete run handed back. Throws CharacteristicsSheetError.
void AddCharacteristicsSheet(Workbook &workbook);

} // namespace trevallo
