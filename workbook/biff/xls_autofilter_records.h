// A legacy worksheet's autofilter: its range is the worksheet's _FilterDatabase name; each
// AUTOFILTER record holds the criteria of one of its columns (one or two comparisons with a
// number or a text, the top or bottom n, blanks or not blanks).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "workbook/biff/xls_stream.h"
#include "workbook/model/autofilter.h"
#include "workbook/model/sheet_look.h"

namespace trevallo::workbook {

// The criteria of an AUTOFILTER record; nullopt for ones the result cannot hold (an error value
// or a truth value compared). Fails on a malformed record.
std::optional<FilterColumn> ReadAutofilterRecord(const XlsStream &stream, const BiffRecord &record);
// The range of the _FilterDatabase name local to sheet `sheet` (its BOUNDSHEET position) among
// `names`; nullopt when there is none, or it is not one range of that sheet.
std::optional<CellArea> FilterDatabaseArea(const std::vector<DefinedName> &names,
                                           std::size_t sheet);

} // namespace trevallo::workbook
