#include "tests/workbook/support/workbook_test_support.h"

#include <zip.h>

#include <clocale>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "workbook/text/file_path.h"

namespace trevallo::workbook::core_testing {

namespace fs = std::filesystem;

std::string Fixture(const std::string &relative) {
  return std::string(TREVALLO_FIXTURES) + "/" + relative;
}

ScratchFolder::ScratchFolder() {
  std::random_device random;
  // A Chinese name on the way: every file a test writes or reads back there takes it.
  root_ = fs::temp_directory_path() /
          PathFromUtf8("trevallo-workbook-test-测点数据-" + std::to_string(random()));
  fs::create_directories(root_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

std::string ScratchFolder::Path(const std::string &name) const {
  return Utf8FromPath(root_ / PathFromUtf8(name));
}

std::vector<std::string> ScratchFolder::Entries() const {
  std::vector<std::string> names;
  for (const auto &entry : fs::directory_iterator(root_)) {
    names.push_back(Utf8FromPath(entry.path().filename()));
  }
  return names;
}

CommaDecimalLocale::CommaDecimalLocale() {
  const char *current = std::setlocale(LC_ALL, nullptr);
  previous_ = current ? current : "C";
  // Names as glibc has them, then as Windows does.
  for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE", "fr_FR", "de-DE",
                           "German_Germany.1252", "French_France.1252"}) {
    if (std::setlocale(LC_ALL, name) && std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
      active_ = true;
      return;
    }
  }
  std::setlocale(LC_ALL, previous_.c_str());
}

CommaDecimalLocale::~CommaDecimalLocale() { std::setlocale(LC_ALL, previous_.c_str()); }

namespace {

std::string ReadAll(zip_t *archive, zip_uint64_t index, zip_flags_t flags, zip_uint64_t size) {
  zip_file_t *file = zip_fopen_index(archive, index, flags);
  if (!file) throw std::runtime_error("cannot open entry");
  std::string data(size, '\0');
  zip_int64_t done = 0;
  while (static_cast<zip_uint64_t>(done) < size) {
    const zip_int64_t n = zip_fread(file, data.data() + done, size - done);
    if (n <= 0) break;
    done += n;
  }
  zip_fclose(file);
  data.resize(static_cast<std::size_t>(done));
  return data;
}

} // namespace

std::optional<RawEntry> ReadRawEntry(const std::string &zip_path, const std::string &name) {
  int error = 0;
  zip_t *archive = zip_open(zip_path.c_str(), ZIP_RDONLY, &error);
  if (!archive) throw std::runtime_error("not a zip: " + zip_path);
  const zip_int64_t index = zip_name_locate(archive, name.c_str(), 0);
  if (index < 0) {
    zip_discard(archive);
    return std::nullopt;
  }
  zip_stat_t st;
  zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &st);
  RawEntry entry;
  entry.compression = st.comp_method;
  entry.crc = st.crc;
  entry.data = ReadAll(archive, static_cast<zip_uint64_t>(index), 0, st.size);
  entry.compressed =
      ReadAll(archive, static_cast<zip_uint64_t>(index), ZIP_FL_COMPRESSED, st.comp_size);
  zip_discard(archive);
  return entry;
}

std::vector<std::string> EntryNames(const std::string &zip_path) {
  int error = 0;
  zip_t *archive = zip_open(zip_path.c_str(), ZIP_RDONLY, &error);
  if (!archive) throw std::runtime_error("not a zip: " + zip_path);
  std::vector<std::string> names;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    names.push_back(zip_get_name(archive, static_cast<zip_uint64_t>(i), 0));
  }
  zip_discard(archive);
  return names;
}

std::string ReadFileBytes(const std::string &path) {
  std::ifstream in(PathFromUtf8(path), std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFileBytes(const std::string &path, const std::string &bytes) {
  std::ofstream out(PathFromUtf8(path), std::ios::binary);
  out << bytes;
}

void WriteWithUnknownChartRecord(const std::string &fixture, const std::string &path) {
  std::string bytes = ReadFileBytes(fixture);
  const std::string chart_record("\x02\x10\x10\x00", 4);
  const auto at = bytes.find(chart_record);
  if (at == std::string::npos) throw std::runtime_error("no CHART record in " + fixture);
  bytes[at + 1] = '\x1F';
  WriteFileBytes(path, bytes);
}

} // namespace trevallo::workbook::core_testing
