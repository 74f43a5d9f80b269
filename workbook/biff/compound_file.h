// An OLE2 compound file (the container of .xls workbooks): its header, sector allocation tables,
// mini stream and directory, enough to read the streams stored in its root storage.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trevallo::workbook {

class CompoundFile {
public:
  // Checks the header and reads the allocation tables and the directory of `bytes`, which must
  // outlive this object. Throws FileFormatError naming `path_for_errors` for anything malformed.
  CompoundFile(std::string_view bytes, std::string path_for_errors);

  // Whether the file starts with the compound file signature.
  static bool HasSignature(std::string_view bytes);

  // The names of the streams directly in the root storage, in the directory tree's order.
  std::vector<std::string> RootStreamNames() const;

  // The whole content of the root storage's stream named `name` (compared ignoring ASCII case),
  // or nullopt when there is none. Throws FileFormatError for a broken sector chain.
  std::optional<std::string> ReadRootStream(std::string_view name) const;

private:
  struct Entry {
    std::u16string name;
    std::uint8_t type = 0; // 1 storage, 2 stream, 5 root
    std::uint32_t left = 0, right = 0, child = 0;
    std::uint32_t start = 0;
    std::uint64_t size = 0;
  };

  [[noreturn]] void Fail(const std::string &problem) const;
  std::uint32_t SectorCount() const;
  std::string_view Sector(std::uint32_t sector, const char *what) const;
  std::vector<std::uint32_t> Chain(const std::vector<std::uint32_t> &table, std::uint32_t start,
                                   std::uint64_t limit, const char *what) const;
  std::string ReadChain(std::uint32_t start, std::uint64_t size, const char *what) const;
  std::string ReadMiniChain(std::uint32_t start, std::uint64_t size, const char *what) const;
  void ReadHeader();
  void ReadFat();
  void ReadDirectory();
  void ReadMiniStream();
  std::vector<std::uint32_t> RootChildren() const;

  std::string_view bytes_;
  std::string path_;
  std::uint16_t major_version_ = 3;
  std::uint32_t sector_size_ = 512;
  std::uint32_t mini_sector_size_ = 64;
  std::uint32_t mini_cutoff_ = 4096;
  std::uint32_t fat_sector_count_ = 0;
  std::uint32_t first_directory_sector_ = 0;
  std::uint32_t first_mini_fat_sector_ = 0;
  std::uint32_t mini_fat_sector_count_ = 0;
  std::uint32_t first_difat_sector_ = 0;
  std::uint32_t difat_sector_count_ = 0;
  std::vector<std::uint32_t> fat_;
  std::vector<std::uint32_t> mini_fat_;
  std::vector<Entry> entries_;
  std::string mini_stream_;
};

} // namespace trevallo::workbook
