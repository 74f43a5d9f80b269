#include "xls_test_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace trevallo::workbook::xls_testing {
namespace {

constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;

void PutName(std::string &bytes, std::size_t at, const std::u16string &name) {
  for (std::size_t i = 0; i < name.size(); ++i)
    PutU16(bytes, at + 2 * i, name[i]);
  PutU16(bytes, at + 64, static_cast<std::uint16_t>(2 * (name.size() + 1)));
}

void PutEntry(std::string &bytes, std::size_t at, const std::u16string &name, std::uint8_t type,
              std::uint32_t child, std::uint32_t start, std::uint32_t size) {
  PutName(bytes, at, name);
  PutU8(bytes, at + 66, type);
  PutU8(bytes, at + 67, 1); // black
  PutU32(bytes, at + 68, kFree);
  PutU32(bytes, at + 72, kFree);
  PutU32(bytes, at + 76, child);
  PutU32(bytes, at + 116, start);
  PutU32(bytes, at + 120, size);
}

} // namespace

std::string ReadXlsFixture(const std::string &name) {
  const std::string path = std::string(TREVALLO_FIXTURES) + "/xls/" + name;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture " + path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

WrappedFile WrapInCompoundFile(std::string stream, const std::u16string &name, int version) {
  WrappedFile file;
  file.sector_size = version == 4 ? 4096 : 512;
  const std::uint32_t sector = file.sector_size;
  if (stream.size() < 4096) stream.resize(4096, '\0');
  const std::size_t size = stream.size();
  stream.resize((stream.size() + sector - 1) / sector * sector, '\0');
  file.stream_sectors = static_cast<std::uint32_t>(stream.size() / sector);
  file.fat_sectors = 1;
  while (file.fat_sectors * (sector / 4) < file.fat_sectors + 1 + file.stream_sectors) {
    ++file.fat_sectors;
  }
  if (file.fat_sectors > 109) throw std::runtime_error("stream too large for the test wrapper");
  file.directory_sector = file.fat_sectors;
  file.first_stream_sector = file.fat_sectors + 1;
  const std::uint32_t total = file.first_stream_sector + file.stream_sectors;

  std::string &b = file.bytes;
  b.assign(std::size_t{sector} * (1 + total), '\0');
  const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  for (int i = 0; i < 8; ++i)
    b[i] = static_cast<char>(signature[i]);
  PutU16(b, 24, 0x003E);
  PutU16(b, 26, static_cast<std::uint16_t>(version));
  PutU16(b, 28, 0xFFFE);
  PutU16(b, 30, version == 4 ? 12 : 9);
  PutU16(b, 32, 6);
  PutU32(b, 40, version == 4 ? 1 : 0); // directory sectors, counted in version 4 only
  PutU32(b, 44, file.fat_sectors);
  PutU32(b, 48, file.directory_sector);
  PutU32(b, 56, 4096);
  PutU32(b, 60, kEndOfChain);
  PutU32(b, 64, 0);
  PutU32(b, 68, kEndOfChain);
  PutU32(b, 72, 0);
  for (std::uint32_t i = 0; i < 109; ++i)
    PutU32(b, 76 + 4 * i, i < file.fat_sectors ? i : kFree);

  const std::uint32_t per_fat_sector = sector / 4;
  for (std::uint32_t s = 0; s < file.fat_sectors * per_fat_sector; ++s) {
    std::uint32_t next = kFree;
    if (s < file.fat_sectors)
      next = kFatSector;
    else if (s == file.directory_sector)
      next = kEndOfChain;
    else if (s >= file.first_stream_sector && s < total)
      next = s + 1 == total ? kEndOfChain : s + 1;
    PutU32(b, file.SectorOffset(s / per_fat_sector) + (s % per_fat_sector) * 4, next);
  }
  std::string directory(sector, '\0');
  PutEntry(directory, 0, u"Root Entry", 5, 1, kEndOfChain, 0);
  PutEntry(directory, 128, name, 2, kFree, file.first_stream_sector,
           static_cast<std::uint32_t>(size));
  for (std::size_t at = 256; at < sector; at += 128) {
    PutU32(directory, at + 68, kFree);
    PutU32(directory, at + 72, kFree);
    PutU32(directory, at + 76, kFree);
  }
  b.replace(file.SectorOffset(file.directory_sector), sector, directory);
  b.replace(file.SectorOffset(file.first_stream_sector), stream.size(), stream);
  return file;
}

std::vector<RecordAt> ListRecords(const std::string &stream) {
  std::vector<RecordAt> records;
  std::size_t at = 0;
  while (at + 4 <= stream.size()) {
    RecordAt r{GetU16(stream, at), at, GetU16(stream, at + 2)};
    if (r.type == 0 || at + 4 + r.length > stream.size()) break;
    records.push_back(r);
    at += 4 + r.length;
  }
  return records;
}

RecordAt FindRecord(const std::string &stream, std::uint16_t type, int nth) {
  for (const RecordAt &r : ListRecords(stream)) {
    if (r.type == type && nth-- == 0) return r;
  }
  ADD_FAILURE() << "no record of type " << type;
  throw std::runtime_error("record not found");
}

int CountRecords(const std::string &stream, std::uint16_t type) {
  int count = 0;
  for (const RecordAt &r : ListRecords(stream))
    count += r.type == type;
  return count;
}

void PutU8(std::string &bytes, std::size_t at, std::uint8_t value) {
  bytes.at(at) = static_cast<char>(value);
}

void PutU16(std::string &bytes, std::size_t at, std::uint16_t value) {
  PutU8(bytes, at, value & 0xFF);
  PutU8(bytes, at + 1, value >> 8);
}

void PutU32(std::string &bytes, std::size_t at, std::uint32_t value) {
  PutU16(bytes, at, value & 0xFFFF);
  PutU16(bytes, at + 2, value >> 16);
}

std::uint16_t GetU16(const std::string &bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes.at(at)) |
                                    static_cast<unsigned char>(bytes.at(at + 1)) << 8);
}

std::uint32_t GetU32(const std::string &bytes, std::size_t at) {
  return GetU16(bytes, at) | static_cast<std::uint32_t>(GetU16(bytes, at + 2)) << 16;
}

} // namespace trevallo::workbook::xls_testing
