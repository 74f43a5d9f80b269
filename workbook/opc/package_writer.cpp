#include "workbook/opc/package_writer.h"

#include <zip.h>

#include <cerrno>
#include <filesystem>

#include "base/atomic_file.h"
#include "base/system_reason.h"
#include "workbook/model/errors.h"
#include "workbook/text/ascii_case.h"
#include "workbook/text/file_path.h"

namespace trevallo::workbook {

namespace {

namespace fs = std::filesystem;

std::string Reason(int error) { return SystemReason(error); }

// What libzip reports, in the user's words: the system's reason when a system call failed.
std::string ZipReason(zip_error_t *error) {
  if (zip_error_system_type(error) == ZIP_ET_SYS) return SystemReason(zip_error_code_system(error));
  switch (zip_error_code_zip(error)) {
  case ZIP_ER_MEMORY: return SystemReason(ENOMEM);
  case ZIP_ER_WRITE: return "写入出错";
  case ZIP_ER_TMPOPEN: return "无法创建临时文件";
  default: return "压缩库错误 " + std::to_string(zip_error_code_zip(error));
  }
}

std::string FolderOf(const std::string &destination) {
  fs::path folder = PathFromUtf8(destination).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ignored;
  const fs::path absolute = fs::absolute(folder, ignored);
  return Utf8FromPath(absolute.empty() ? folder : absolute.lexically_normal());
}

// The temporary file for `destination`, made first and alone, so that a folder that takes no file
// is told with the system's reason.
std::unique_ptr<AtomicFile> CreateTemporary(const std::string &destination) {
  try {
    return std::make_unique<AtomicFile>(destination);
  } catch (const AtomicFileError &e) {
    throw SaveError(destination, "无法在目标文件夹 " + FolderOf(destination) + " 中创建临时文件：" +
                                     Reason(e.code().value()));
  }
}

} // namespace

PackageWriter::PackageWriter(const std::string &destination)
    : destination_(destination), file_(CreateTemporary(destination)) {
  try {
    file_->Close();
  } catch (const AtomicFileError &) {
    // Nothing was written through it; the archive is made anew by name.
  }
  Open(ZIP_CREATE | ZIP_TRUNCATE);
}

PackageWriter::PackageWriter(const std::string &destination, std::string_view source)
    : destination_(destination), file_(CreateTemporary(destination)) {
  try {
    file_->Write(source);
    file_->Close();
  } catch (const AtomicFileError &e) {
    file_.reset();
    throw SaveError(destination_, "无法把源文件写入目标文件夹 " + FolderOf(destination_) +
                                      " 中的临时文件：" + Reason(e.code().value()));
  }
  Open(0);
}

PackageWriter::~PackageWriter() {
  if (archive_) zip_discard(archive_);
}

void PackageWriter::Open(int flags) {
  int code = 0;
  archive_ = zip_open(file_->temporary().c_str(), flags, &code);
  if (!archive_) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const std::string why = ZipReason(&error);
    zip_error_fini(&error);
    file_.reset();
    throw SaveError(destination_, "无法创建临时文件：" + why);
  }
  const zip_int64_t count = zip_get_num_entries(archive_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    if (const char *name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), 0)) {
      // Of two names equal ignoring case the first is found, as libzip finds it.
      index_.try_emplace(AsciiLower(name), static_cast<unsigned long long>(i));
    }
  }
}

long long PackageWriter::Locate(const std::string &name) const {
  const auto it = index_.find(AsciiLower(name));
  return it == index_.end() ? -1 : static_cast<long long>(it->second);
}

void PackageWriter::Fail(const std::string &problem) {
  throw SaveError(destination_, problem + "：" + ZipReason(zip_get_error(archive_)));
}

// Part names are equal ignoring ASCII case: a part is replaced under the name it is stored with,
// never added a second time in another case.
bool PackageWriter::Has(const std::string &name) const { return Locate(name) >= 0; }

void PackageWriter::Put(const std::string &name, std::string data) {
  buffers_.push_back(std::move(data));
  const std::string &kept = buffers_.back();
  zip_source_t *source = zip_source_buffer(archive_, kept.data(), kept.size(), 0);
  if (!source) Fail("无法写入部件 " + name);
  zip_int64_t index = Locate(name);
  if (index >= 0) {
    if (zip_file_replace(archive_, static_cast<zip_uint64_t>(index), source, 0) != 0) index = -1;
  } else {
    index = zip_file_add(archive_, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index >= 0) index_.emplace(AsciiLower(name), static_cast<unsigned long long>(index));
  }
  if (index < 0) {
    zip_source_free(source);
    Fail("无法写入部件 " + name);
  }
  // Parts are XML that compresses well; the default level keeps saving fast.
  zip_set_file_compression(archive_, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6);
}

void PackageWriter::Remove(const std::string &name) {
  const auto it = index_.find(AsciiLower(name));
  if (it == index_.end()) return;
  if (zip_delete(archive_, static_cast<zip_uint64_t>(it->second)) != 0) {
    Fail("无法删除部件 " + name);
  }
  const std::string lower = it->first;
  index_.erase(it);
  // Another entry under the name in another case is what libzip would find now.
  const zip_int64_t count = zip_get_num_entries(archive_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char *other = zip_get_name(archive_, static_cast<zip_uint64_t>(i), 0);
    if (other && AsciiLower(other) == lower) {
      index_.emplace(lower, static_cast<unsigned long long>(i));
      break;
    }
  }
}

void PackageWriter::Commit() {
  if (zip_close(archive_) != 0) Fail("写入失败");
  archive_ = nullptr;
  buffers_.clear();
  try {
    file_->Commit();
  } catch (const AtomicFileError &e) {
    throw SaveError(destination_, "无法替换目标文件：" + SystemReason(e.code()));
  }
}

} // namespace trevallo::workbook
