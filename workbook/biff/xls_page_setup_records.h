// A legacy worksheet's page setup: SETUP (paper, scale, orientation, pages to fit, first page
// number, header and footer margins), LEFTMARGIN … BOTTOMMARGIN, HEADER, FOOTER, HCENTER,
// VCENTER, PRINTGRIDLINES, PRINTHEADERS; fitting to pages is a flag of WSBOOL, read beside the
// outline's.
#pragma once

#include <cstdint>

#include "workbook/biff/xls_stream.h"
#include "workbook/model/page_setup.h"

namespace trevallo::workbook {

namespace biff {
inline constexpr std::uint16_t kHeader = 0x0014;
inline constexpr std::uint16_t kFooter = 0x0015;
inline constexpr std::uint16_t kLeftMargin = 0x0026;
inline constexpr std::uint16_t kRightMargin = 0x0027;
inline constexpr std::uint16_t kTopMargin = 0x0028;
inline constexpr std::uint16_t kBottomMargin = 0x0029;
inline constexpr std::uint16_t kPrintHeaders = 0x002A;
inline constexpr std::uint16_t kPrintGridlines = 0x002B;
inline constexpr std::uint16_t kHCenter = 0x0083;
inline constexpr std::uint16_t kVCenter = 0x0084;
inline constexpr std::uint16_t kSetup = 0x00A1;
} // namespace biff

// Reads `record` into `setup` when it is one of the page setup's records; false for any other.
// Fails on a malformed record.
bool ReadPageSetupRecord(const XlsStream &stream, const BiffRecord &record, PageSetup &setup);

} // namespace trevallo::workbook
