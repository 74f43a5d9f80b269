// A legacy worksheet's hyperlinks: the HLINK record (its cell range, the hyperlink object with a
// URL or file moniker, the place in the workbook, the text shown) and the HLINKTOOLTIP of a link's
// range.
#pragma once

#include <optional>
#include <string>

#include "workbook/biff/xls_stream.h"
#include "workbook/model/hyperlink.h"

namespace trevallo::workbook {

// The link of an HLINK record; nullopt for one whose target the result cannot hold (a moniker of
// another kind, nothing to lead to). Fails on a malformed record.
std::optional<Hyperlink> ReadHyperlinkRecord(const XlsStream &stream, const BiffRecord &record);
struct HyperlinkTooltip {
  CellArea area; // of the link it belongs to
  std::string text;
};
// The tooltip of an HLINKTOOLTIP record. Fails on a malformed record.
HyperlinkTooltip ReadHyperlinkTooltip(const XlsStream &stream, const BiffRecord &record);

} // namespace trevallo::workbook
