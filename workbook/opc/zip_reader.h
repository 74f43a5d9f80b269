// Reading the entries of a zip container (an OOXML package) with bounds on what a file may ask of
// us: file size, entry count, each entry's size and compression ratio, and the total read. The
// file is read into memory once, whole: what was read stays what is saved from, whatever becomes
// of the file afterwards.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct zip;
struct zip_file;

namespace trevallo::workbook {

struct ZipLimits {
  std::uint64_t max_file_size = 1ull << 30; // bytes of the package itself
  std::uint64_t max_entries = 100000;
  std::uint64_t max_entry_size = 1ull << 30; // uncompressed bytes of one entry
  std::uint64_t max_total_size = 4ull << 30; // uncompressed bytes read from one file
  std::uint64_t max_ratio = 400;             // uncompressed / compressed, for entries above 1 MiB
};

class ZipReader;

// One entry read in pieces as it is decompressed, so that a large part is never held whole. Its
// bounds were checked when it was opened; its size and checksum are checked at its end.
class ZipEntryStream {
public:
  ~ZipEntryStream();
  ZipEntryStream(ZipEntryStream &&other) noexcept;
  ZipEntryStream(const ZipEntryStream &) = delete;
  ZipEntryStream &operator=(const ZipEntryStream &) = delete;
  ZipEntryStream &operator=(ZipEntryStream &&) = delete;

  // The size the zip directory gives.
  std::uint64_t declared_size() const { return size_; }
  // Up to `capacity` next bytes into `out`; 0 only at the entry's end, once its actual size and
  // checksum are found right. Throws FileFormatError as ZipReader::Read does for a damaged entry.
  std::size_t Read(char *out, std::size_t capacity);
  // The whole entry from its start into `buffer` (as ZipReader::ReadInto), for a reader that
  // needs it whole after all; not counted again against the total read.
  std::string_view ReadWhole(std::string &buffer);

private:
  friend class ZipReader;
  ZipEntryStream(ZipReader &zip, const std::string &name, std::uint64_t index, std::uint64_t size);
  void Open();
  void Close();
  [[noreturn]] void Damaged();

  ZipReader *zip_;
  std::string name_;
  std::uint64_t index_;
  std::uint64_t size_;
  std::uint64_t done_ = 0;
  zip_file *file_ = nullptr;
  bool ended_ = false;
  // A small entry decompressed whole at the start, given from here piece by piece.
  std::string whole_;
  bool from_whole_ = false;
};

class ZipReader {
public:
  // Reads the file at `path`. Throws FileFormatError naming `path` when the file cannot be read,
  // is too large, is no zip or is damaged, or when a member's name is no sound part name or is
  // another's (ignoring ASCII case): such a package is never read, nor copied from.
  explicit ZipReader(const std::string &path, ZipLimits limits = {});
  // A package already in memory (`bytes` of the file once at `path`, which names it in errors).
  ZipReader(std::shared_ptr<const std::string> bytes, const std::string &path,
            ZipLimits limits = {});

  // Whether `bytes` start as a zip file does: a local file header, or the end of the central
  // directory of an empty archive.
  static bool HasSignature(std::string_view bytes);
  ~ZipReader();
  ZipReader(const ZipReader &) = delete;
  ZipReader &operator=(const ZipReader &) = delete;

  const std::string &path() const { return path_; }
  // The package's bytes as read.
  const std::shared_ptr<const std::string> &bytes() const { return bytes_; }
  // The members' names (folder entries, which hold nothing, left out).
  const std::vector<std::string> &names() const { return names_; }
  // Part names compare ignoring ASCII case, as the package format has them.
  bool Has(const std::string &name) const;
  // The whole uncompressed entry. Throws FileFormatError when it is missing, too large or damaged.
  std::string Read(const std::string &name);
  // The same into `buffer`, whose storage is reused: reading many large parts in turn allocates
  // and clears memory only as the buffer grows. The entry is the returned front of `buffer`,
  // which may be longer.
  std::string_view ReadInto(const std::string &name, std::string &buffer);
  // The entry to read in pieces: its bounds are checked, and it is counted against the total
  // read, now. Valid while this reader is.
  ZipEntryStream Stream(const std::string &name);
  // The entry counted against the total read, its bounds checked, as a read of it would: for an
  // entry read on another reader of the same bytes.
  void Account(const std::string &name);

private:
  friend class ZipEntryStream;
  // The entry's place and size, its bounds checked and counted against the total read.
  std::pair<std::uint64_t, std::uint64_t> Admit(const std::string &name);
  std::string_view ReadEntry(std::uint64_t index, std::uint64_t size, const std::string &name,
                             std::string &buffer);
  // The entry decompressed whole into `out` (its declared size) in one call where that is
  // faster than zlib's stream; false when it is not done so (too large, stored, encrypted, not
  // built with such an inflater) or fails: the entry is then read through libzip, which tells
  // what is wrong in its own words.
  bool InflateWhole(std::uint64_t index, std::uint64_t size, char *out);
  void Open();
  void ReadNames(std::uint64_t count);
  std::uint64_t EntrySize(std::uint64_t index);
  std::int64_t Locate(const std::string &name) const; // the entry's index, or -1

  std::shared_ptr<const std::string> bytes_;
  std::string path_;
  ZipLimits limits_;
  zip *archive_ = nullptr;
  std::vector<std::string> names_;
  // Each entry by its lower-case name: libzip's lookup ignoring case scans every entry.
  std::unordered_map<std::string, std::uint64_t> index_;
  std::uint64_t total_read_ = 0;
};

} // namespace trevallo::workbook
