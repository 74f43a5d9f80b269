// A legacy worksheet's conditional formats: a CONDFMT record (the ranges and how many rules
// follow) and its CF records, each a rule comparing the cell's value or a formula that holds,
// with the look it gives (a DXFN: font colour, bold, italic, strikeout, borders, fill).
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "workbook/biff/cell_looks.h"
#include "workbook/biff/formula_text.h"
#include "workbook/biff/xls_stream.h"
#include "workbook/model/conditional_format.h"

namespace trevallo::workbook {

// The ranges of a CONDFMT record, and in `rules` how many CF records follow. Fails on a
// malformed record.
ConditionalFormat ReadCondFmtRecord(const XlsStream &stream, const BiffRecord &record,
                                    std::size_t &rules);
// The rule of a CF record of `format`; nullopt for one the result cannot hold (`untaken` says
// why). Colours come from `looks`' palette. Fails on a malformed record.
std::optional<ConditionalRule> ReadCfRecord(const XlsStream &stream, const BiffRecord &record,
                                            const ConditionalFormat &format,
                                            const FormulaNames &names, const BiffCellLooks &looks,
                                            std::string &untaken);

} // namespace trevallo::workbook
