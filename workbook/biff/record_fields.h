// Bounded reads of one record's fields in order, for the records whose fields follow each other
// with lengths inside them: a read past the record's end fails naming the record, never reads on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "workbook/biff/xls_stream.h"

namespace trevallo::workbook {

class BiffRecordFields {
public:
  BiffRecordFields(const XlsStream &stream, const BiffRecord &record, std::size_t at = 0)
      : stream_(stream), record_(record), at_(at) {}

  std::uint8_t U8();
  std::uint16_t U16();
  std::uint32_t U32();
  double F64();
  std::string_view Bytes(std::size_t count);
  void Skip(std::size_t count) { Bytes(count); }
  std::size_t Left() const { return at_ < record_.data.size() ? record_.data.size() - at_ : 0; }
  // `units` UTF-16LE code units, or 8-bit characters, as UTF-8.
  std::string Characters(std::size_t count, bool wide);
  // An XLUnicodeString (2-byte count, flags byte, characters) without rich runs or phonetics.
  std::string UnicodeString();
  // Fails with the record named before `problem`.
  [[noreturn]] void Fail(const std::string &problem) const;

private:
  const XlsStream &stream_;
  const BiffRecord &record_;
  std::size_t at_;
};

} // namespace trevallo::workbook
