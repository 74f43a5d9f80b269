#include "workbook/biff/record_fields.h"

namespace trevallo::workbook {

void BiffRecordFields::Fail(const std::string &problem) const {
  stream_.Fail(stream_.Where(record_) + problem);
}

std::string_view BiffRecordFields::Bytes(std::size_t count) {
  if (count > Left()) Fail("的字段超出记录长度");
  const std::string_view bytes = record_.data.substr(at_, count);
  at_ += count;
  return bytes;
}

std::uint8_t BiffRecordFields::U8() { return static_cast<std::uint8_t>(Bytes(1)[0]); }

std::uint16_t BiffRecordFields::U16() { return BiffU16(Bytes(2), 0); }

std::uint32_t BiffRecordFields::U32() { return BiffU32(Bytes(4), 0); }

double BiffRecordFields::F64() { return BiffF64(Bytes(8), 0); }

std::string BiffRecordFields::Characters(std::size_t count, bool wide) {
  if (count > Left() / (wide ? 2 : 1)) Fail("的文本长度超出记录");
  const std::string_view bytes = Bytes(count * (wide ? 2 : 1));
  std::string out;
  if (!wide) {
    AppendLatin1AsUtf8(bytes, out);
    return out;
  }
  std::u16string units(count, u'\0');
  for (std::size_t i = 0; i < count; ++i)
    units[i] = static_cast<char16_t>(BiffU16(bytes, 2 * i));
  AppendUtf16AsUtf8(units, out);
  return out;
}

std::string BiffRecordFields::UnicodeString() {
  const std::size_t count = U16();
  const std::uint8_t flags = U8();
  if (flags & 0x0C) Fail("的文本带有格式或注音，无法读取");
  return Characters(count, (flags & 0x01) != 0);
}

} // namespace trevallo::workbook
