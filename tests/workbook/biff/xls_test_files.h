// Helpers of the .xls reader's tests: fixtures, a minimal compound file around a stream, and
// in-place edits of BIFF records, so a test can show one fault of a real workbook.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace trevallo::workbook::xls_testing {

// The bytes of tests/fixtures/xls/<name>.
std::string ReadXlsFixture(const std::string &name);

// A compound file whose root storage holds one stream, `name`: version 3 with 512-byte sectors,
// or version 4 with 4096-byte ones. The stream is padded to 4096 bytes so that it lives in
// regular sectors. Layout: the FAT sectors first, then one directory sector, then the stream's
// sectors in order.
struct WrappedFile {
  std::string bytes;
  std::uint32_t sector_size = 512;
  std::uint32_t fat_sectors = 0;
  std::uint32_t directory_sector = 0;
  std::uint32_t first_stream_sector = 0;
  std::uint32_t stream_sectors = 0;
  std::size_t SectorOffset(std::uint32_t sector) const {
    return (std::size_t{sector} + 1) * sector_size;
  }
  // Entries of the first FAT sector only.
  std::size_t FatEntryOffset(std::uint32_t sector) const { return SectorOffset(0) + sector * 4u; }
  std::size_t DirectoryEntryOffset(std::uint32_t entry) const {
    return SectorOffset(directory_sector) + entry * 128u;
  }
};
WrappedFile WrapInCompoundFile(std::string stream, const std::u16string &name = u"Workbook",
                               int version = 3);

struct RecordAt {
  std::uint16_t type = 0;
  std::size_t offset = 0; // of the record header
  std::size_t length = 0;
  std::size_t DataOffset() const { return offset + 4; }
};
// The records of a BIFF stream, up to its end or its zero padding.
std::vector<RecordAt> ListRecords(const std::string &stream);
// The `nth` record (from 0) of `type`; fails the test when there is none.
RecordAt FindRecord(const std::string &stream, std::uint16_t type, int nth = 0);
int CountRecords(const std::string &stream, std::uint16_t type);

void PutU8(std::string &bytes, std::size_t at, std::uint8_t value);
void PutU16(std::string &bytes, std::size_t at, std::uint16_t value);
void PutU32(std::string &bytes, std::size_t at, std::uint32_t value);
std::uint16_t GetU16(const std::string &bytes, std::size_t at);
std::uint32_t GetU32(const std::string &bytes, std::size_t at);

} // namespace trevallo::workbook::xls_testing
