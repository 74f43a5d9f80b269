#include "workbook/biff/record_stream.h"

#include <cstring>

#include "workbook/model/errors.h"

namespace trevallo::workbook {

std::uint16_t BiffU16(std::string_view data, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(data[at]) |
                                    static_cast<unsigned char>(data[at + 1]) << 8);
}

std::uint32_t BiffU32(std::string_view data, std::size_t at) {
  return static_cast<std::uint32_t>(BiffU16(data, at)) |
         static_cast<std::uint32_t>(BiffU16(data, at + 2)) << 16;
}

double BiffF64(std::string_view data, std::size_t at) {
  const std::uint64_t bits = static_cast<std::uint64_t>(BiffU32(data, at)) |
                             static_cast<std::uint64_t>(BiffU32(data, at + 4)) << 32;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

BiffRecordStream::BiffRecordStream(std::string_view stream, std::size_t position,
                                   const std::string &path)
    : stream_(stream), position_(position), path_(path) {}

BiffRecord BiffRecordStream::Next() {
  if (AtEnd()) {
    throw FileFormatError(path_, "工作簿流在偏移 " + std::to_string(position_) +
                                     " 处意外结束（文件已截断）");
  }
  BiffRecord record;
  record.offset = position_;
  record.type = BiffU16(stream_, position_);
  const std::size_t length = BiffU16(stream_, position_ + 2);
  if (length > stream_.size() - position_ - 4) {
    throw FileFormatError(path_, "偏移 " + std::to_string(position_) + " 处的记录长度 " +
                                     std::to_string(length) + " 超出工作簿流（文件已截断）");
  }
  record.data = stream_.substr(position_ + 4, length);
  position_ += 4 + length;
  return record;
}

std::uint16_t BiffRecordStream::PeekType() const {
  return AtEnd() ? 0 : BiffU16(stream_, position_);
}

} // namespace trevallo::workbook
