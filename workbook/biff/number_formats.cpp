#include "workbook/biff/number_formats.h"

#include "workbook/model/number_format.h"
#include "workbook/text/ascii_case.h"

namespace trevallo::workbook {
namespace {

// "General" in any letter case, or the Simplified Chinese Excel's name for it.
bool IsGeneralCode(std::string_view code) {
  return code == "G/通用格式" || EqualsIgnoringAsciiCase(code, "General");
}

} // namespace

std::string BiffBuiltInFormatCode(std::uint16_t id) { return BuiltInFormatCode(id); }

void BiffNumberFormats::AddFormat(std::uint16_t id, std::string code) {
  codes_[id] = std::move(code);
}

void BiffNumberFormats::Finish() {
  looks_.clear();
  looks_.reserve(xf_formats_.size());
  for (std::uint16_t id : xf_formats_) {
    NumberLook look;
    const auto found = codes_.find(id);
    look.code = found != codes_.end() ? found->second : BiffBuiltInFormatCode(id);
    if (id == 0 || IsGeneralCode(look.code)) look.code.clear();
    look.is_date = IsBuiltInDateFormat(id) || IsDateFormatCode(look.code);
    looks_.push_back(std::move(look));
  }
}

const NumberLook &BiffNumberFormats::ForXf(std::uint16_t xf) const {
  return xf < looks_.size() ? looks_[xf] : general_;
}

} // namespace trevallo::workbook
