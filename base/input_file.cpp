#include "base/input_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "base/file_path.h"
#include "base/system_reason.h"

namespace trevallo {

namespace {

using Kind = InputFileError::Kind;

const char *const kNotRegular = "不是普通文件（是设备、管道或套接字），无法读取";

std::string Message(Kind kind, const std::string &path, const std::string &reason) {
  return (kind == Kind::kCannotRead ? "无法读取文件“" : "无法打开文件“") + path + "”：" + reason;
}

#ifdef _WIN32
int OpenDescriptor(const std::string &path) {
  const std::wstring name = PathFromUtf8(path).wstring();
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    throw InputFileError(Kind::kFolder, path, SystemReason(EISDIR));
  }
  _doserrno = 0;
  const int fd = ::_wopen(name.c_str(), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    throw InputFileError(Kind::kCannotOpen, path, RuntimeFileReason(errno, _doserrno));
  }
  // A device (CON, NUL, COM1) or a pipe opens like a file; only a disk file is one.
  if (::GetFileType(reinterpret_cast<HANDLE>(::_get_osfhandle(fd))) != FILE_TYPE_DISK) {
    ::_close(fd);
    throw InputFileError(Kind::kNotRegular, path, kNotRegular);
  }
  return fd;
}
long long ReadSome(int fd, char *data, std::size_t size) {
  return ::_read(fd, data, static_cast<unsigned>(size < (1u << 30) ? size : (1u << 30)));
}
int CloseDescriptor(int fd) { return ::_close(fd); }
#else
int OpenDescriptor(const std::string &path) {
  // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer; it is refused below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) throw InputFileError(Kind::kCannotOpen, path, SystemReason(errno));
  struct stat status;
  if (::fstat(fd, &status) != 0) {
    const int error = errno;
    ::close(fd);
    throw InputFileError(Kind::kCannotOpen, path, SystemReason(error));
  }
  if (!S_ISREG(status.st_mode)) {
    ::close(fd);
    if (S_ISDIR(status.st_mode)) throw InputFileError(Kind::kFolder, path, SystemReason(EISDIR));
    throw InputFileError(Kind::kNotRegular, path, kNotRegular);
  }
  // Reads of a regular file never wait; blocking again keeps them plain.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}
long long ReadSome(int fd, char *data, std::size_t size) { return ::read(fd, data, size); }
int CloseDescriptor(int fd) { return ::close(fd); }
#endif

} // namespace

InputFileError::InputFileError(Kind kind, const std::string &path, const std::string &reason)
    : FileError(Message(kind, path, reason), kind == Kind::kCannotRead ? "read" : "open",
                Place{path, {}, {}, {}}, reason),
      kind_(kind) {}

InputFile::InputFile(const std::string &path) : path_(path) {
  if (path.empty()) throw InputFileError(Kind::kCannotOpen, path, SystemReason(ENOENT));
  descriptor_ = OpenDescriptor(path);
}

InputFile::~InputFile() {
  if (descriptor_ >= 0) CloseDescriptor(descriptor_);
}

std::size_t InputFile::Read(char *data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const long long n = ReadSome(descriptor_, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw InputFileError(Kind::kCannotRead, path_, SystemReason(errno));
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

} // namespace trevallo
