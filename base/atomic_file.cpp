#include "base/atomic_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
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

#include "base/file_path.h"
#include "base/system_reason.h"

namespace trevallo {

namespace {

namespace fs = std::filesystem;

std::error_code SystemError(int error) { return {error, std::generic_category()}; }

// The destination's name cut to at most `limit` bytes at a character's start, so that the
// temporary name stays within the 255 bytes a name may have when the destination's does.
std::string Shortened(std::string name, std::size_t limit) {
  if (name.size() <= limit) return name;
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
    --end;
  name.resize(end);
  return name;
}

// A name longer than the destination's folder holds is told when the file is made, not at the
// rename after all the writing (the temporary name, cut to fit, would not show it).
bool NameTooLong(const std::string &destination) {
  const fs::path target = PathFromUtf8(destination);
  std::size_t limit = 255;
#ifndef _WIN32
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  if (const long held = ::pathconf(folder.c_str(), _PC_NAME_MAX); held > 0) {
    limit = static_cast<std::size_t>(held);
  }
  return Utf8FromPath(target.filename()).size() > limit;
#else
  return target.filename().wstring().size() > limit; // UTF-16 units, as NTFS counts them
#endif
}

// A name beside `destination` that no one else uses: hidden, with the process id, a counter and
// a random number.
std::string TemporaryName(const std::string &destination) {
  static std::atomic<unsigned> counter{0};
  const fs::path target = PathFromUtf8(destination);
#ifdef _WIN32
  const int process = ::_getpid();
#else
  const int process = ::getpid();
#endif
  std::random_device random;
  const std::string name = "." + Shortened(Utf8FromPath(target.filename()), 200) + ".trevallo-" +
                           std::to_string(process) + "-" + std::to_string(counter++) + "-" +
                           std::to_string(random() % 100000) + ".tmp";
  return Utf8FromPath(target.parent_path() / PathFromUtf8(name));
}

// Made alone (O_EXCL), so that a folder that takes no file is told with the system's reason and
// a name someone else made is never written to.
int CreateAlone(const std::string &name) {
#ifdef _WIN32
  return ::_wopen(PathFromUtf8(name).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                  _S_IREAD | _S_IWRITE);
#else
  return ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
#endif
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

void RemoveQuietly(const std::string &name) {
  std::error_code ignored;
  fs::remove(PathFromUtf8(name), ignored);
}

} // namespace

AtomicFileError::AtomicFileError(std::string step, const std::string &destination,
                                 std::error_code code)
    : FileError("无法写入文件 " + destination + "：" + SystemReason(code), std::move(step),
                Place{destination, {}, {}, {}}, SystemReason(code)),
      code_(code) {}

AtomicFile::AtomicFile(std::string destination) : destination_(std::move(destination)) {
  if (NameTooLong(destination_))
    throw AtomicFileError("create", destination_, SystemError(ENAMETOOLONG));
  // A name taken meanwhile by someone else is no failure of ours: take another.
  int error = EEXIST;
  for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    const std::string name = TemporaryName(destination_);
    descriptor_ = CreateAlone(name);
    if (descriptor_ >= 0) {
      temporary_ = name;
      return;
    }
    error = errno;
  }
  throw AtomicFileError("create", destination_, SystemError(error));
}

AtomicFile::~AtomicFile() {
  if (descriptor_ >= 0) CloseDescriptor(descriptor_);
  if (!temporary_.empty()) RemoveQuietly(temporary_);
}

void AtomicFile::Write(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const long long n = WriteSome(descriptor_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw AtomicFileError("write", destination_, SystemError(n < 0 ? errno : EIO));
    done += static_cast<std::size_t>(n);
  }
}

void AtomicFile::Close() {
  if (descriptor_ < 0) return;
  const int closed = CloseDescriptor(descriptor_);
  descriptor_ = -1;
  if (closed != 0) throw AtomicFileError("write", destination_, SystemError(errno));
}

void AtomicFile::Commit() {
  Close();
  std::error_code error;
  fs::rename(PathFromUtf8(temporary_), PathFromUtf8(destination_), error);
  if (error) {
    RemoveQuietly(temporary_);
    temporary_.clear();
    throw AtomicFileError("replace", destination_, error);
  }
  temporary_.clear();
}

} // namespace trevallo
