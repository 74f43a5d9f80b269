// A legacy worksheet's data validation: the DV record's kind, operator, error style, flags,
// prompt and error texts, its bounds' formulas and its cell ranges. (DVAL, before the DV records,
// holds only where the prompt box stood and how many rules follow.)
#pragma once

#include <optional>
#include <string>

#include "workbook/biff/formula_text.h"
#include "workbook/biff/xls_stream.h"
#include "workbook/model/data_validation.h"

namespace trevallo::workbook {

// The rule of a DV record; nullopt for one the result cannot hold (a kind past the known ones, a
// bound whose formula is not turned: `untaken` then says why). Fails on a malformed record.
std::optional<DataValidation> ReadValidationRecord(const XlsStream &stream,
                                                   const BiffRecord &record,
                                                   const FormulaNames &names, std::string &untaken);

} // namespace trevallo::workbook
