// Texts of BIFF8 records. A long text continues in CONTINUE records; where its characters are
// cut, the continuation starts with a new flags byte that says whether they are 8- or 16-bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trevallo::workbook {

// Reads the data of a record and of the CONTINUE records after it as one sequence of fields.
// Every read is checked against the bytes left; a short read throws FileFormatError naming
// `path` and `what` (the record).
class BiffContinuedReader {
public:
  BiffContinuedReader(std::vector<std::string_view> segments, const std::string &path,
                      std::string what);

  std::uint8_t U8();
  std::uint16_t U16();
  std::uint32_t U32();
  void Skip(std::size_t count);
  bool AtEnd() const;
  std::size_t RemainingBytes() const;

  // `count` characters as UTF-8: 16-bit UTF-16LE units when `high_byte`, else 8-bit Latin-1.
  std::string Characters(std::size_t count, bool high_byte);
  // An XLUnicodeString: character count in 1 or 2 bytes, flags byte, characters.
  std::string UnicodeString(int count_bytes);
  // An SST entry (XLUnicodeRichExtendedString): its formatting runs and phonetic data skipped.
  std::string RichExtendedString();

private:
  [[noreturn]] void Fail(const std::string &problem) const;
  void NeedInSegment(std::size_t count);
  void NextSegment();

  std::vector<std::string_view> segments_;
  std::size_t total_ = 0;  // bytes of all segments
  std::size_t before_ = 0; // bytes of the segments before the current one
  std::size_t segment_ = 0;
  std::size_t at_ = 0;
  const std::string &path_;
  std::string what_;
};

// A ShortXLUnicodeString at `at` of one record (character count, flags byte, characters) as UTF-8;
// nullopt when the record ends inside it.
std::optional<std::string> ShortUnicodeString(std::string_view data, std::size_t at);

// UTF-8 of 8-bit BIFF8 characters (the low bytes of UTF-16, so Latin-1).
void AppendLatin1AsUtf8(std::string_view latin1, std::string &out);
// UTF-8 of UTF-16 code units; an unpaired surrogate becomes U+FFFD.
void AppendUtf16AsUtf8(const std::u16string &units, std::string &out);

} // namespace trevallo::workbook
