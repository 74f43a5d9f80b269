// Writing a zip package to a temporary file beside its destination (base/atomic_file.h), renamed
// over the destination only once complete: a failed save never leaves a half-written file.
#pragma once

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
  std::list<std::string> buffers_; // data handed to libzip lives until the archive is written
  // Each entry's index by its lower-case name: libzip's own lookup ignoring case scans every entry,
  // which made saving thousands of parts take the square of their number.
  std::unordered_map<std::string, unsigned long long> index_;
};

} // namespace trevallo::workbook
