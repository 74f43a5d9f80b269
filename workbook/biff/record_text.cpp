#include "workbook/biff/record_text.h"

#include <algorithm>

#include "workbook/biff/record_stream.h"
#include "workbook/model/errors.h"
#include "workbook/text/utf8.h"

namespace trevallo::workbook {
namespace {} // namespace

void AppendLatin1AsUtf8(std::string_view latin1, std::string &out) {
  for (char c : latin1)
    AppendUtf8(static_cast<unsigned char>(c), out);
}

void AppendUtf16AsUtf8(const std::u16string &units, std::string &out) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      AppendUtf8(0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00),
                 out);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      AppendUtf8(0xFFFD, out);
    } else {
      AppendUtf8(u, out);
    }
  }
}

BiffContinuedReader::BiffContinuedReader(std::vector<std::string_view> segments,
                                         const std::string &path, std::string what)
    : segments_(std::move(segments)), path_(path), what_(std::move(what)) {
  for (std::string_view segment : segments_)
    total_ += segment.size();
}

void BiffContinuedReader::Fail(const std::string &problem) const {
  throw FileFormatError(path_, what_ + "：" + problem);
}

bool BiffContinuedReader::AtEnd() const { return RemainingBytes() == 0; }

std::size_t BiffContinuedReader::RemainingBytes() const { return total_ - before_ - at_; }

void BiffContinuedReader::NextSegment() {
  before_ += segments_[segment_].size();
  ++segment_;
  at_ = 0;
}

// Fixed-size fields never straddle a record boundary; a field that begins exactly at one starts
// the next record.
void BiffContinuedReader::NeedInSegment(std::size_t count) {
  while (segment_ < segments_.size() && at_ == segments_[segment_].size() &&
         segment_ + 1 < segments_.size()) {
    NextSegment();
  }
  if (segment_ >= segments_.size() || segments_[segment_].size() - at_ < count) {
    Fail("数据不完整（记录被截断）");
  }
}

std::uint8_t BiffContinuedReader::U8() {
  NeedInSegment(1);
  return static_cast<std::uint8_t>(segments_[segment_][at_++]);
}

std::uint16_t BiffContinuedReader::U16() {
  NeedInSegment(2);
  const std::uint16_t v = BiffU16(segments_[segment_], at_);
  at_ += 2;
  return v;
}

std::uint32_t BiffContinuedReader::U32() {
  NeedInSegment(4);
  const std::uint32_t v = BiffU32(segments_[segment_], at_);
  at_ += 4;
  return v;
}

// Formatting runs and phonetic data run on into the next record with no byte inserted.
void BiffContinuedReader::Skip(std::size_t count) {
  if (count > RemainingBytes()) Fail("数据不完整（记录被截断）");
  while (count > 0) {
    const std::size_t here = std::min(count, segments_[segment_].size() - at_);
    at_ += here;
    count -= here;
    if (count > 0) NextSegment();
  }
}

std::string BiffContinuedReader::Characters(std::size_t count, bool high_byte) {
  std::u16string units;
  std::string latin1;
  std::string out;
  auto flush = [&] {
    AppendLatin1AsUtf8(latin1, out);
    latin1.clear();
  };
  while (count > 0) {
    if (segment_ >= segments_.size() || at_ == segments_[segment_].size()) {
      if (segment_ + 1 >= segments_.size()) Fail("文本不完整（记录被截断）");
      NextSegment();
      if (segments_[segment_].empty()) Fail("续接记录为空");
      high_byte = (static_cast<unsigned char>(segments_[segment_][at_++]) & 0x01) != 0;
      continue;
    }
    const std::string_view seg = segments_[segment_];
    if (high_byte) {
      const std::size_t here = std::min(count, (seg.size() - at_) / 2);
      if (here == 0) Fail("16 位字符被记录边界截断");
      if (!latin1.empty()) {
        // Keep the order of 8- and 16-bit pieces of one text.
        AppendUtf16AsUtf8(units, out);
        units.clear();
        flush();
      }
      for (std::size_t i = 0; i < here; ++i)
        units += static_cast<char16_t>(BiffU16(seg, at_ + 2 * i));
      at_ += 2 * here;
      count -= here;
    } else {
      const std::size_t here = std::min(count, seg.size() - at_);
      AppendUtf16AsUtf8(units, out);
      units.clear();
      latin1.append(seg.substr(at_, here));
      at_ += here;
      count -= here;
    }
  }
  AppendUtf16AsUtf8(units, out);
  flush();
  return out;
}

std::string BiffContinuedReader::UnicodeString(int count_bytes) {
  const std::size_t count = count_bytes == 1 ? U8() : U16();
  const std::uint8_t flags = U8();
  return Characters(count, (flags & 0x01) != 0);
}

std::string BiffContinuedReader::RichExtendedString() {
  const std::size_t count = U16();
  const std::uint8_t flags = U8();
  const std::size_t runs = (flags & 0x08) != 0 ? U16() : 0;
  const std::size_t phonetic_bytes = (flags & 0x04) != 0 ? U32() : 0;
  std::string text = Characters(count, (flags & 0x01) != 0);
  Skip(4 * runs);
  Skip(phonetic_bytes);
  return text;
}

std::optional<std::string> ShortUnicodeString(std::string_view data, std::size_t at) {
  if (data.size() < at + 2) return std::nullopt;
  const std::size_t count = static_cast<unsigned char>(data[at]);
  const bool wide = (static_cast<unsigned char>(data[at + 1]) & 0x01) != 0;
  const std::size_t start = at + 2;
  const std::size_t bytes = wide ? 2 * count : count;
  if (data.size() - start < bytes) return std::nullopt;
  std::string out;
  if (wide) {
    std::u16string units;
    for (std::size_t i = 0; i < count; ++i)
      units.push_back(static_cast<char16_t>(BiffU16(data, start + 2 * i)));
    AppendUtf16AsUtf8(units, out);
  } else {
    AppendLatin1AsUtf8(data.substr(start, count), out);
  }
  return out;
}

} // namespace trevallo::workbook
