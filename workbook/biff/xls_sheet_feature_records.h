// The records of a legacy worksheet that the result carries beyond its cells and look:
// hyperlinks (HLINK, HLINKTOOLTIP), data validation (DV), conditional formats (CONDFMT and its
// CF records), the autofilter (AUTOFILTERINFO, AUTOFILTER, FILTERMODE, with the range of the
// worksheet's _FilterDatabase name), the page setup (xls_page_setup_records.h) and the outline's
// deepest levels and summary flags (GUTS, WSBOOL). A record that is malformed or holds what a
// package cannot is left out, its kind told once in the log (xls_sheet_kinds.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "workbook/biff/xls_sheet_kinds.h"
#include "workbook/biff/xls_worksheet.h"

namespace trevallo::workbook {

namespace biff {
inline constexpr std::uint16_t kGuts = 0x0080;
inline constexpr std::uint16_t kWsBool = 0x0081;
inline constexpr std::uint16_t kFilterMode = 0x009B;
inline constexpr std::uint16_t kAutofilterInfo = 0x009D;
inline constexpr std::uint16_t kAutofilter = 0x009E;
inline constexpr std::uint16_t kCondFmt = 0x01B0;
inline constexpr std::uint16_t kCf = 0x01B1;
inline constexpr std::uint16_t kDval = 0x01B2;
inline constexpr std::uint16_t kHlink = 0x01B8;
inline constexpr std::uint16_t kDv = 0x01BE;
inline constexpr std::uint16_t kHlinkTooltip = 0x0800;
} // namespace biff

class XlsSheetFeatureRecords {
public:
  XlsSheetFeatureRecords(const XlsSheetContext &context, LegacySheet &sheet)
      : context_(context), stream_(context.stream), sheet_(sheet) {}

  // Reads `record` when it is one of these; false for any other. Never fails on a malformed one.
  bool Read(const BiffRecord &record);
  // Puts the page setup, the autofilter and the outline into the sheet's look once all is read.
  void Finish();

private:
  bool ReadOne(const BiffRecord &record);
  void ReadHyperlink(const BiffRecord &record);
  void ReadTooltip(const BiffRecord &record);
  void ReadValidation(const BiffRecord &record);
  void ReadCondFmt(const BiffRecord &record);
  void ReadCf(const BiffRecord &record);
  void ReadAutofilter(const BiffRecord &record);
  void ReadWsBool(const BiffRecord &record);
  void ReadGuts(const BiffRecord &record);
  void EndFormat();
  void NotCarried(XlsSheetKinds::Kind kind);
  PageSetup &Setup();

  const XlsSheetContext &context_;
  const XlsStream &stream_;
  LegacySheet &sheet_;
  std::optional<ConditionalFormat> format_; // the CONDFMT whose CF records come next
  std::size_t rules_left_ = 0;
  bool filtered_ = false; // AUTOFILTERINFO seen
  bool filtering_ = false;
  std::vector<FilterColumn> filter_columns_;
  std::optional<PageSetup> setup_;
  bool fit_to_page_ = false;
};

} // namespace trevallo::workbook
