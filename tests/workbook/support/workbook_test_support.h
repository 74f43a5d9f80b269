// Helpers of the workbook tests: fixture paths, a scratch folder, raw package entries, a locale
// that writes numbers with a decimal comma.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace trevallo::workbook::core_testing {

std::string Fixture(const std::string &relative); // under tests/fixtures/

// A fresh folder, removed with everything in it at the end of the test.
class ScratchFolder {
public:
  ScratchFolder();
  ~ScratchFolder();
  std::string Path(const std::string &name) const;
  // Every entry name in the folder (to see that no temporary file was left behind).
  std::vector<std::string> Entries() const;

private:
  std::filesystem::path root_;
};

// For its lifetime the process's locale (all categories) is one whose decimal point is a comma,
// as a program that takes its locale from the environment (any Qt program) may run under; the
// locale before it is restored at the end.
class CommaDecimalLocale {
public:
  CommaDecimalLocale();
  ~CommaDecimalLocale();
  CommaDecimalLocale(const CommaDecimalLocale &) = delete;
  CommaDecimalLocale &operator=(const CommaDecimalLocale &) = delete;
  // False when no such locale is installed (on Debian the package locales-all has them).
  bool active() const { return active_; }

private:
  std::string previous_;
  bool active_ = false;
};

struct RawEntry {
  std::string compressed; // the bytes as stored in the zip
  std::string data;       // uncompressed
  unsigned compression = 0;
  unsigned crc = 0;
};

// The entries of a zip file by name, read with libzip directly.
std::optional<RawEntry> ReadRawEntry(const std::string &zip_path, const std::string &name);
std::vector<std::string> EntryNames(const std::string &zip_path);

std::string ReadFileBytes(const std::string &path);
void WriteFileBytes(const std::string &path, const std::string &bytes);

// A copy of the legacy workbook `fixture` written to `path`, its first chart substream's CHART
// record (type 0x1002, 16 bytes) made one of an unknown type: the file still opens, the chart
// cannot be read. Throws std::runtime_error when the fixture holds no such record.
void WriteWithUnknownChartRecord(const std::string &fixture, const std::string &path);

} // namespace trevallo::workbook::core_testing
