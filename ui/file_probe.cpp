#include "file_probe.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include <sys/stat.h>

namespace trevallo::ui {

ProbeError::ProbeError(const std::string &path, const std::string &reason)
    : FileError("无法打开文件“" + path + "”：" + reason, "open", Place{path, {}, {}, {}}, reason) {}

namespace {

struct FileCloser {
  void operator()(std::FILE *file) const { std::fclose(file); }
};

std::string SystemReason(int error) {
  return std::strerror(error); // the C library's message, in the process's locale
}

} // namespace

void ProbeFile(const std::string &path) {
  if (path.empty()) throw ProbeError(path, SystemReason(ENOENT));
#ifdef _WIN32
  const std::filesystem::path native(
      std::u8string(reinterpret_cast<const char8_t *>(path.data()), path.size()));
  std::unique_ptr<std::FILE, FileCloser> file(_wfopen(native.c_str(), L"rb"));
  if (!file) throw ProbeError(path, SystemReason(errno));
  struct _stat64 status;
  if (_fstat64(_fileno(file.get()), &status) == 0 && (status.st_mode & _S_IFDIR)) {
    throw ProbeError(path, SystemReason(EISDIR));
  }
#else
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) throw ProbeError(path, SystemReason(errno));
  // A folder opens for reading here, but no read would succeed.
  struct stat status;
  if (::fstat(::fileno(file.get()), &status) == 0 && S_ISDIR(status.st_mode)) {
    throw ProbeError(path, SystemReason(EISDIR));
  }
#endif
}

} // namespace trevallo::ui
