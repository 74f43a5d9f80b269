// Writing a zip package to a temporary file beside its destination (base/atomic_file.h), renamed
// over the destination only once complete: a failed save never leaves a half-written file. The
// parts put are deflated side by side when it is written (Linux; the Windows build has libzip
// deflate them one after another); the parts carried over are copied as they are stored.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/atomic_file.h"

struct zip;

namespace trevallo::workbook {

class PackageWriter {
public:
  // A new, empty package for `destination`.
  explicit PackageWriter(const std::string &destination);
  // A package that starts as a copy of the package `source` (its bytes): entries left alone are
  // carried over as they are stored there (not decompressed, not recompressed).
  PackageWriter(const std::string &destination, std::string_view source);
  ~PackageWriter(); // without Commit: the temporary file is removed
  PackageWriter(const PackageWriter &) = delete;
  PackageWriter &operator=(const PackageWriter &) = delete;

  // Adds or replaces the entry `name`. Entries are found ignoring ASCII case, as part names
  // compare: a replaced entry keeps the name it is stored under.
  void Put(const std::string &name, std::string data);
  void Remove(const std::string &name);
  bool Has(const std::string &name) const;

  // Writes the package and moves it to the destination. Throws SaveError.
  void Commit();

private:
  void Open(int flags);
  [[noreturn]] void Fail(const std::string &problem);
  long long Locate(const std::string &name) const; // -1 when there is no such entry

  std::string destination_;
  std::unique_ptr<AtomicFile> file_; // the temporary file, renamed over the destination on Commit
  zip *archive_ = nullptr;
  // A part put, deflated before the archive is written: the parts are deflated side by side on
  // the cores the process may use, and libzip stores what they give as it is.
  struct PreparedPart {
    std::string data;
    std::string deflated;
    std::uint32_t crc = 0;
    bool ready = false;
    std::size_t read = 0; // of `deflated`, as libzip reads it
  };
  void DeflateAll();

  std::list<PreparedPart> parts_; // data handed to libzip lives until the archive is written
  // Each entry's index by its lower-case name: libzip's own lookup ignoring case scans every entry,
  // which made saving thousands of parts take the square of their number.
  std::unordered_map<std::string, unsigned long long> index_;
};

} // namespace trevallo::workbook
