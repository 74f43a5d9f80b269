// The defined names of a legacy workbook's globals (SUPBOOK, EXTERNSHEET and NAME records), and
// their formulas turned once the whole globals are read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "workbook/biff/formula_text.h"
#include "workbook/biff/xls_stream.h"
#include "workbook/model/sheet_look.h"

namespace trevallo::workbook {

class XlsDefinedNames {
public:
  void ReadSupBook(const BiffRecord &record);
  void ReadExternSheet(const XlsStream &stream, BiffRecordStream &records,
                       const BiffRecord &record);
  void ReadName(const XlsStream &stream, const BiffRecord &record);

  // Turns the names' formulas, given the workbook's sheets in BOUNDSHEET order. A formula that
  // cannot be turned leaves its name out and is told in `not_read`.
  void Finish(const std::vector<std::string> &sheets, std::vector<std::string> &not_read);

  // What formulas refer to by index: sheets, external sheets, names (after Finish).
  const FormulaNames &formula_names() const { return formula_names_; }
  // The names a package can hold (after Finish).
  std::vector<DefinedName> TakeDefinedNames() { return std::move(defined_names_); }

private:
  struct NameRecord {
    std::string text;        // as a formula refers to it
    std::string package;     // as a package stores it, "" when a package has no such name
    std::uint16_t sheet = 0; // 1-based BOUNDSHEET position, 0 for the workbook
    bool hidden = false;
    std::string tokens;
  };
  static void NameBuiltIn(NameRecord &name);

  std::vector<bool> supbooks_; // whether each SUPBOOK is this workbook
  std::vector<SheetRangeRef> externs_;
  std::vector<NameRecord> names_;
  FormulaNames formula_names_;
  std::vector<DefinedName> defined_names_;
};

} // namespace trevallo::workbook
