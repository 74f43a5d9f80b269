#include "workbook/opc/package_writer.h"

#include <zip.h>

#if TREVALLO_LIBDEFLATE
#include <libdeflate.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "base/atomic_file.h"
#include "base/system_reason.h"
#include "workbook/model/errors.h"
#include "workbook/opc/usable_cores.h"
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

#if TREVALLO_LIBDEFLATE
// Deflates `data` at the level libzip was given (6): libdeflate takes about zlib's time there and
// gives a tenth less, and, with no state to set up per call, far less for the many small parts.
void Deflate(const std::string &data, std::string &deflated, std::uint32_t &crc) {
  struct Compressor {
    libdeflate_compressor *c = libdeflate_alloc_compressor(6);
    ~Compressor() { libdeflate_free_compressor(c); }
  };
  thread_local Compressor compressor;
  if (!compressor.c) throw std::bad_alloc();
  deflated.resize(libdeflate_deflate_compress_bound(compressor.c, data.size()));
  deflated.resize(libdeflate_deflate_compress(compressor.c, data.data(), data.size(),
                                              deflated.data(), deflated.size()));
  crc = libdeflate_crc32(0, data.data(), data.size());
}

// What libzip reads of a part deflated already: its stat says so, and libzip stores the data as
// it is given.
template <class Part>
zip_int64_t DeflatedSource(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command) {
  Part &part = *static_cast<Part *>(state);
  switch (command) {
  case ZIP_SOURCE_OPEN:
  case ZIP_SOURCE_STAT:
    if (!part.ready) {
      try {
        Deflate(part.data, part.deflated, part.crc);
        part.ready = true;
      } catch (...) {
        return -1; // nothing may leave through libzip
      }
    }
    if (command == ZIP_SOURCE_OPEN) {
      part.read = 0;
      return 0;
    } else {
      zip_stat_t *st = static_cast<zip_stat_t *>(data);
      zip_stat_init(st);
      st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC |
                  ZIP_STAT_ENCRYPTION_METHOD;
      st->size = part.data.size();
      st->comp_size = part.deflated.size();
      st->comp_method = ZIP_CM_DEFLATE;
      st->encryption_method = ZIP_EM_NONE;
      st->crc = part.crc;
      return sizeof *st;
    }
  case ZIP_SOURCE_READ: {
    const std::size_t n =
        std::min<std::size_t>(static_cast<std::size_t>(length), part.deflated.size() - part.read);
    std::memcpy(data, part.deflated.data() + part.read, n);
    part.read += n;
    return static_cast<zip_int64_t>(n);
  }
  case ZIP_SOURCE_CLOSE:
  case ZIP_SOURCE_FREE: return 0;
  case ZIP_SOURCE_ERROR: {
    zip_error_t error;
    zip_error_init_with_code(&error, ZIP_ER_MEMORY);
    const zip_int64_t size = zip_error_to_data(&error, data, length);
    zip_error_fini(&error);
    return size;
  }
  case ZIP_SOURCE_SUPPORTS:
    return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                          ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
  default: return -1;
  }
}
#endif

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
  parts_.emplace_back();
  PreparedPart &part = parts_.back();
  part.data = std::move(data);
#if TREVALLO_LIBDEFLATE
  zip_source_t *source = zip_source_function(archive_, DeflatedSource<PreparedPart>, &part);
#else
  zip_source_t *source = zip_source_buffer(archive_, part.data.data(), part.data.size(), 0);
#endif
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
  // Parts are XML that compresses well; the default level keeps saving fast. (A part deflated
  // already is stored as it is: the method is the one its data has.)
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

// The parts put, deflated side by side before libzip writes them one after another. A part that
// fails here (no memory) is deflated again when libzip reads it, and fails the save there.
void PackageWriter::DeflateAll() {
#if TREVALLO_LIBDEFLATE
  std::vector<PreparedPart *> pending;
  std::size_t bytes = 0;
  for (PreparedPart &part : parts_) {
    if (part.ready) continue;
    pending.push_back(&part);
    bytes += part.data.size();
  }
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < pending.size(); i = next++) {
      try {
        Deflate(pending[i]->data, pending[i]->deflated, pending[i]->crc);
        pending[i]->ready = true;
      } catch (...) {
        // Left for libzip's read of it, which fails the save.
      }
    }
  };
  std::vector<std::thread> workers;
  try {
    // A thread more for every MiB to deflate: below that, starting one costs more than it saves.
    const std::size_t count = std::min(UsableCores(), bytes / (std::size_t{1} << 20) + 1);
    for (std::size_t i = 1; i < count; ++i)
      workers.emplace_back(work);
  } catch (const std::system_error &) {
    // Fewer threads: this one deflates the rest.
  }
  work();
  for (std::thread &worker : workers)
    worker.join();
#endif
}

void PackageWriter::Commit() {
  DeflateAll();
  if (zip_close(archive_) != 0) Fail("写入失败");
  archive_ = nullptr;
  parts_.clear();
  try {
    file_->Commit();
  } catch (const AtomicFileError &e) {
    throw SaveError(destination_, "无法替换目标文件：" + SystemReason(e.code()));
  }
}

} // namespace trevallo::workbook
