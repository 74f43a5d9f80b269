#include "workbook/biff/xls_sheet_feature_records.h"

#include <algorithm>

#include "workbook/biff/xls_autofilter_records.h"
#include "workbook/biff/xls_conditional_format_records.h"
#include "workbook/biff/xls_hyperlink_records.h"
#include "workbook/biff/xls_page_setup_records.h"
#include "workbook/biff/xls_validation_records.h"
#include "workbook/model/errors.h"

namespace trevallo::workbook {
namespace {

XlsSheetKinds::Kind KindOf(std::uint16_t type) {
  switch (type) {
  case biff::kHlink:
  case biff::kHlinkTooltip: return XlsSheetKinds::Hyperlinks;
  case biff::kDval:
  case biff::kDv: return XlsSheetKinds::Validation;
  case biff::kCondFmt:
  case biff::kCf: return XlsSheetKinds::ConditionalFormats;
  case biff::kAutofilterInfo:
  case biff::kAutofilter:
  case biff::kFilterMode: return XlsSheetKinds::Autofilter;
  case biff::kGuts: return XlsSheetKinds::Outline;
  default: return XlsSheetKinds::PageSetup;
  }
}

} // namespace

bool XlsSheetFeatureRecords::Read(const BiffRecord &record) {
  if (record.type != biff::kCf) EndFormat();
  try {
    return ReadOne(record);
  } catch (const FileFormatError &) {
    // A damaged record of these leaves its own part out, never the cells.
    NotCarried(KindOf(record.type));
    if (record.type == biff::kCf && format_ && --rules_left_ == 0) EndFormat();
    return true;
  }
}

bool XlsSheetFeatureRecords::ReadOne(const BiffRecord &record) {
  switch (record.type) {
  case biff::kHlink: ReadHyperlink(record); return true;
  case biff::kHlinkTooltip: ReadTooltip(record); return true;
  case biff::kDval: return true; // the prompt box's place: the program puts it
  case biff::kDv: ReadValidation(record); return true;
  case biff::kCondFmt: ReadCondFmt(record); return true;
  case biff::kCf: ReadCf(record); return true;
  case biff::kAutofilterInfo: filtered_ = true; return true;
  case biff::kAutofilter: ReadAutofilter(record); return true;
  case biff::kFilterMode: filtering_ = true; return true;
  case biff::kWsBool: ReadWsBool(record); return true;
  case biff::kGuts: ReadGuts(record); return true;
  default: {
    PageSetup setup = setup_.value_or(PageSetup{});
    if (!ReadPageSetupRecord(stream_, record, setup)) return false;
    setup_ = std::move(setup);
    return true;
  }
  }
}

void XlsSheetFeatureRecords::NotCarried(XlsSheetKinds::Kind kind) {
  context_.kinds.Seen(kind, sheet_.name);
}

void XlsSheetFeatureRecords::ReadHyperlink(const BiffRecord &record) {
  std::optional<Hyperlink> link = ReadHyperlinkRecord(stream_, record);
  if (!link) return NotCarried(XlsSheetKinds::Hyperlinks);
  sheet_.look.hyperlinks.push_back(std::move(*link));
}

// A tooltip belongs to the link of its range read last; one of no link is nothing to carry.
void XlsSheetFeatureRecords::ReadTooltip(const BiffRecord &record) {
  HyperlinkTooltip tooltip = ReadHyperlinkTooltip(stream_, record);
  std::vector<Hyperlink> &links = sheet_.look.hyperlinks;
  const auto same = [&](const Hyperlink &link) {
    return link.area.first_row == tooltip.area.first_row &&
           link.area.last_row == tooltip.area.last_row &&
           link.area.first_column == tooltip.area.first_column &&
           link.area.last_column == tooltip.area.last_column;
  };
  const auto link = std::find_if(links.rbegin(), links.rend(), same);
  if (link != links.rend()) link->tooltip = std::move(tooltip.text);
}

void XlsSheetFeatureRecords::ReadValidation(const BiffRecord &record) {
  std::string untaken;
  std::optional<DataValidation> rule =
      ReadValidationRecord(stream_, record, context_.globals.formula_names, untaken);
  if (!rule) return NotCarried(XlsSheetKinds::Validation);
  sheet_.look.validations.push_back(std::move(*rule));
}

void XlsSheetFeatureRecords::ReadCondFmt(const BiffRecord &record) {
  format_ = ReadCondFmtRecord(stream_, record, rules_left_);
  if (rules_left_ == 0) EndFormat();
}

// A CF belongs to the CONDFMT before it; one without is left out.
void XlsSheetFeatureRecords::ReadCf(const BiffRecord &record) {
  if (!format_) return NotCarried(XlsSheetKinds::ConditionalFormats);
  std::string untaken;
  std::optional<ConditionalRule> rule = ReadCfRecord(
      stream_, record, *format_, context_.globals.formula_names, context_.globals.looks, untaken);
  if (rule) {
    format_->rules.push_back(std::move(*rule));
  } else {
    NotCarried(XlsSheetKinds::ConditionalFormats);
  }
  if (--rules_left_ == 0) EndFormat();
}

void XlsSheetFeatureRecords::EndFormat() {
  if (!format_) return;
  if (rules_left_ > 0) NotCarried(XlsSheetKinds::ConditionalFormats); // its rules cut short
  if (!format_->rules.empty()) sheet_.look.conditional_formats.push_back(std::move(*format_));
  format_.reset();
  rules_left_ = 0;
}

void XlsSheetFeatureRecords::ReadAutofilter(const BiffRecord &record) {
  std::optional<FilterColumn> column = ReadAutofilterRecord(stream_, record);
  if (!column) return NotCarried(XlsSheetKinds::Autofilter);
  filter_columns_.push_back(std::move(*column));
}

void XlsSheetFeatureRecords::ReadWsBool(const BiffRecord &record) {
  stream_.Need(record, 2);
  const std::uint16_t flags = BiffU16(record.data, 0);
  sheet_.look.outline.summary_below = (flags & 0x0040) != 0;
  sheet_.look.outline.summary_right = (flags & 0x0080) != 0;
  fit_to_page_ = (flags & 0x0100) != 0;
}

// The levels are counted from 1 with the outline's own row of buttons: none is 0.
void XlsSheetFeatureRecords::ReadGuts(const BiffRecord &record) {
  stream_.Need(record, 8);
  const auto level = [&](std::size_t at) {
    const unsigned value = BiffU16(record.data, at);
    return static_cast<std::uint8_t>(std::min(value > 0 ? value - 1 : 0u, 7u));
  };
  sheet_.look.outline.row_levels = level(4);
  sheet_.look.outline.column_levels = level(6);
}

void XlsSheetFeatureRecords::Finish() {
  EndFormat();
  if (setup_ || fit_to_page_) {
    sheet_.look.page_setup = setup_.value_or(PageSetup{});
    sheet_.look.page_setup->fit_to_page = fit_to_page_;
  }
  if (!filtered_ && filter_columns_.empty()) return;
  const std::vector<XlsSheetEntry> &sheets = context_.globals.sheets;
  const auto entry = std::find_if(sheets.begin(), sheets.end(),
                                  [&](const XlsSheetEntry &e) { return e.name == sheet_.name; });
  std::optional<CellArea> area;
  if (entry != sheets.end()) {
    area = FilterDatabaseArea(context_.globals.defined_names,
                              static_cast<std::size_t>(entry - sheets.begin()));
  }
  if (!area) return NotCarried(XlsSheetKinds::Autofilter);
  Autofilter filter;
  filter.area = *area;
  filter.filtering = filtering_;
  // A column filters once; another record of it, or of a column outside the range, is not kept.
  const std::uint32_t width = area->last_column - area->first_column + 1;
  for (FilterColumn &column : filter_columns_) {
    const auto same = [&](const FilterColumn &kept) { return kept.column == column.column; };
    if (column.column >= width || std::any_of(filter.columns.begin(), filter.columns.end(), same)) {
      NotCarried(XlsSheetKinds::Autofilter);
      continue;
    }
    filter.columns.push_back(std::move(column));
  }
  sheet_.look.autofilter = std::move(filter);
}

} // namespace trevallo::workbook
