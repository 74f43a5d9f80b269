#include "workbook/biff/xls_page_setup_records.h"

#include <cmath>

#include "workbook/biff/record_fields.h"

namespace trevallo::workbook {
namespace {

// A margin of a damaged file may be anything: only what a page can have is taken.
double Margin(BiffRecordFields &fields, double fallback) {
  const double inches = fields.F64();
  return std::isfinite(inches) && inches >= 0 && inches < 100 ? inches : fallback;
}

bool Flag(BiffRecordFields &fields) { return fields.U16() != 0; }

// Excel takes no header or footer longer than this, and repairs a file that holds one.
constexpr std::size_t kMaxHeaderCharacters = 255;

std::string HeaderText(const BiffRecord &record, BiffRecordFields &fields) {
  if (record.data.empty()) return "";
  if (BiffU16(record.data, 0) > kMaxHeaderCharacters) fields.Fail("的页眉页脚超过 255 个字符");
  return fields.UnicodeString();
}

// The paper, scale and orientation come from a printer's setting; without one (fNoPls) they
// mean nothing.
void ReadSetup(BiffRecordFields &fields, PageSetup &setup) {
  const std::uint16_t paper = fields.U16();
  const std::uint16_t scale = fields.U16();
  const auto first_page = static_cast<std::int16_t>(fields.U16());
  setup.fit_width = fields.U16();
  setup.fit_height = fields.U16();
  const std::uint16_t options = fields.U16();
  fields.Skip(4); // the printer's resolutions
  setup.margins.header = Margin(fields, setup.margins.header);
  setup.margins.footer = Margin(fields, setup.margins.footer);
  if (!(options & 0x0004)) {
    setup.paper_size = paper;
    setup.scale = scale >= 10 && scale <= 400 ? scale : 0;
    if (!(options & 0x0040)) setup.orientation = (options & 0x0002) ? "portrait" : "landscape";
  }
  if ((options & 0x0080) && first_page >= 0) setup.first_page_number = first_page;
}

} // namespace

bool ReadPageSetupRecord(const XlsStream &stream, const BiffRecord &record, PageSetup &setup) {
  BiffRecordFields fields(stream, record);
  switch (record.type) {
  case biff::kSetup: ReadSetup(fields, setup); return true;
  case biff::kLeftMargin: setup.margins.left = Margin(fields, setup.margins.left); return true;
  case biff::kRightMargin: setup.margins.right = Margin(fields, setup.margins.right); return true;
  case biff::kTopMargin: setup.margins.top = Margin(fields, setup.margins.top); return true;
  case biff::kBottomMargin:
    setup.margins.bottom = Margin(fields, setup.margins.bottom);
    return true;
  case biff::kHeader: setup.header = HeaderText(record, fields); return true;
  case biff::kFooter: setup.footer = HeaderText(record, fields); return true;
  case biff::kHCenter: setup.center_horizontally = Flag(fields); return true;
  case biff::kVCenter: setup.center_vertically = Flag(fields); return true;
  case biff::kPrintGridlines: setup.gridlines = Flag(fields); return true;
  case biff::kPrintHeaders: setup.headings = Flag(fields); return true;
  default: return false;
  }
}

} // namespace trevallo::workbook
