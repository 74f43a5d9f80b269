// Number formats of a BIFF8 workbook: the FORMAT records, the built-in formats they leave out, and
// the XF records that give each cell its format, enough to tell which numbers are dates.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace trevallo::workbook {

// The code of a built-in format id as Excel writes it, "" for General or an id without one.
std::string BiffBuiltInFormatCode(std::uint16_t id);

// What an XF gives a number: its format code ("" for General) and whether that shows a date.
// A number shows a date when its format is a built-in date or time format (ids 14–22, 27–36,
// 45–47, 50–58) or its code has a date or time letter (y m d h s) outside quoted text, escapes,
// fill and padding characters and bracketed sections such as [Red] or [$-F800]; elapsed-time
// sections such as [h] or [mm] count as time.
struct NumberLook {
  std::string code;
  bool is_date = false;
};

class BiffNumberFormats {
public:
  void AddFormat(std::uint16_t id, std::string code);
  void AddXf(std::uint16_t format_id) { xf_formats_.push_back(format_id); }
  // Resolves every XF once the workbook globals are read.
  void Finish();
  // The look of XF `xf`; General for an index without an XF record.
  const NumberLook &ForXf(std::uint16_t xf) const;

private:
  std::unordered_map<std::uint16_t, std::string> codes_;
  std::vector<std::uint16_t> xf_formats_;
  std::vector<NumberLook> looks_;
  NumberLook general_;
};

} // namespace trevallo::workbook
