#include "workbook/opc/package_writer.h"

#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

#include "workbook/model/errors.h"
#include "workbook/text/file_path.h"

namespace trevallo::workbook {

namespace {

namespace fs = std::filesystem;

// A name beside `destination` that no one else uses: hidden, with the process id and a counter.
std::string TemporaryName(const std::string &destination) {
  static std::atomic<unsigned> counter{0};
  const fs::path target = PathFromUtf8(destination);
#ifdef _WIN32
  const int process = ::_getpid();
#else
  const int process = ::getpid();
#endif
  std::random_device random;
  const std::string name = "." + Utf8FromPath(target.filename()) + ".trevallo-" +
                           std::to_string(process) + "-" + std::to_string(counter++) + "-" +
                           std::to_string(random() % 100000) + ".tmp";
  return Utf8FromPath(target.parent_path() / PathFromUtf8(name));
}

// The system's reason why a file cannot be made, in the user's words, with its own words after.
std::string Reason(int error) {
  const std::string system = std::strerror(error);
  switch (error) {
  case ENOENT: return "文件夹不存在（" + system + "）";
  case ENOTDIR: return "路径中有一段不是文件夹（" + system + "）";
  case EACCES:
  case EPERM: return "没有在该文件夹中写入的权限（" + system + "）";
  case EROFS: return "文件夹所在的文件系统是只读的（" + system + "）";
  case ENOSPC:
#ifdef EDQUOT
  case EDQUOT:
#endif
    return "磁盘空间不足（" + system + "）";
  default: return system;
  }
}

#ifdef _WIN32
long long WriteSome(int fd, const char *data, std::size_t size) {
  return ::_write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}
int CloseDescriptor(int fd) { return ::_close(fd); }
#else
long long WriteSome(int fd, const char *data, std::size_t size) { return ::write(fd, data, size); }
int CloseDescriptor(int fd) { return ::close(fd); }
#endif

std::string FolderOf(const std::string &destination) {
  fs::path folder = PathFromUtf8(destination).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ignored;
  const fs::path absolute = fs::absolute(folder, ignored);
  return Utf8FromPath(absolute.empty() ? folder : absolute.lexically_normal());
}

} // namespace

PackageWriter::PackageWriter(const std::string &destination)
    : destination_(destination), temporary_(TemporaryName(destination)) {
  CloseDescriptor(CreateTemporary());
  Open(ZIP_CREATE | ZIP_TRUNCATE);
}

PackageWriter::PackageWriter(const std::string &destination, std::string_view source)
    : destination_(destination), temporary_(TemporaryName(destination)) {
  // Written through the descriptor that made the file: never through a name someone may have
  // pointed elsewhere since.
  const int fd = CreateTemporary();
  std::size_t done = 0;
  int error = 0;
  while (done < source.size()) {
    const long long n = WriteSome(fd, source.data() + done, source.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (CloseDescriptor(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    std::error_code ignored;
    fs::remove(PathFromUtf8(temporary_), ignored);
    throw SaveError(destination_, "无法把源文件写入目标文件夹 " + FolderOf(destination_) +
                                      " 中的临时文件：" + Reason(error));
  }
  Open(0);
}

// Made first and alone, so that a folder that takes no file is told with the system's reason.
int PackageWriter::CreateTemporary() {
#ifdef _WIN32
  const int fd = ::_wopen(PathFromUtf8(temporary_).c_str(),
                          _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
  const int fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
#endif
  if (fd < 0) {
    const int error = errno;
    temporary_.clear(); // nothing of ours to remove
    throw SaveError(destination_, "无法在目标文件夹 " + FolderOf(destination_) +
                                      " 中创建临时文件：" + Reason(error));
  }
  return fd;
}

PackageWriter::~PackageWriter() {
  if (archive_) zip_discard(archive_);
  std::error_code ignored;
  if (!temporary_.empty()) fs::remove(PathFromUtf8(temporary_), ignored);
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
    fs::remove(PathFromUtf8(temporary_), ignored);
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
  fs::rename(PathFromUtf8(temporary_), PathFromUtf8(destination_), error);
  if (error) throw SaveError(destination_, "无法替换目标文件：" + error.message());
  temporary_.clear();
}

} // namespace trevallo::workbook
