#include "workbook/opc/package_writer.h"

#include <zip.h>

#include <atomic>
#include <filesystem>
#include <random>

#include <unistd.h>

#include "workbook/model/errors.h"

namespace trevallo::workbook {

namespace {

namespace fs = std::filesystem;

// A name beside `destination` that no one else uses: hidden, with the process id and a counter.
std::string TemporaryName(const std::string &destination) {
  static std::atomic<unsigned> counter{0};
  const fs::path target(destination);
  std::random_device random;
  const std::string name = "." + target.filename().string() + ".trevallo-" +
                           std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                           std::to_string(random() % 100000) + ".tmp";
  return (target.parent_path() / name).string();
}

} // namespace

PackageWriter::PackageWriter(const std::string &destination)
    : destination_(destination), temporary_(TemporaryName(destination)) {
  Open(ZIP_CREATE | ZIP_EXCL);
}

PackageWriter::PackageWriter(const std::string &destination, const std::string &source)
    : destination_(destination), temporary_(TemporaryName(destination)) {
  std::error_code error;
  fs::copy_file(source, temporary_, fs::copy_options::none, error);
  if (error) {
    fs::remove(temporary_, error);
    throw SaveError(destination_, "无法在目标文件夹中创建临时文件：" + error.message());
  }
  Open(0);
}

PackageWriter::~PackageWriter() {
  if (archive_) zip_discard(archive_);
  std::error_code ignored;
  if (!temporary_.empty()) fs::remove(temporary_, ignored);
}

void PackageWriter::Open(int flags) {
  int code = 0;
  archive_ = zip_open(temporary_.c_str(), flags, &code);
  if (!archive_) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const std::string why = zip_error_strerror(&error);
    zip_error_fini(&error);
    std::error_code ignored;
    fs::remove(temporary_, ignored);
    throw SaveError(destination_, "无法创建临时文件：" + why);
  }
}

void PackageWriter::Fail(const std::string &problem) {
  throw SaveError(destination_, problem + "：" + zip_strerror(archive_));
}

// Part names are equal ignoring ASCII case: a part is replaced under the name it is stored with,
// never added a second time in another case.
bool PackageWriter::Has(const std::string &name) const {
  return zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE) >= 0;
}

void PackageWriter::Put(const std::string &name, std::string data) {
  buffers_.push_back(std::move(data));
  const std::string &kept = buffers_.back();
  zip_source_t *source = zip_source_buffer(archive_, kept.data(), kept.size(), 0);
  if (!source) Fail("无法写入部件 " + name);
  zip_int64_t index = zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE);
  if (index >= 0) {
    if (zip_file_replace(archive_, static_cast<zip_uint64_t>(index), source, 0) != 0) index = -1;
  } else {
    index = zip_file_add(archive_, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  }
  if (index < 0) {
    zip_source_free(source);
    Fail("无法写入部件 " + name);
  }
  // Parts are XML that compresses well; the default level keeps saving fast.
  zip_set_file_compression(archive_, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6);
}

void PackageWriter::Remove(const std::string &name) {
  const zip_int64_t index = zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE);
  if (index >= 0 && zip_delete(archive_, static_cast<zip_uint64_t>(index)) != 0) {
    Fail("无法删除部件 " + name);
  }
}

void PackageWriter::Commit() {
  if (zip_close(archive_) != 0) Fail("写入失败");
  archive_ = nullptr;
  buffers_.clear();
  std::error_code error;
  fs::rename(temporary_, destination_, error);
  if (error) throw SaveError(destination_, "无法替换目标文件：" + error.message());
  temporary_.clear();
}

} // namespace trevallo::workbook
