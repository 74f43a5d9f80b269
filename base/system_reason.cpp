#include "base/system_reason.h"

#include <cerrno>

#ifdef _WIN32
#include <windows.h>
#endif

namespace trevallo {

namespace {

// A file that another program holds open (on Windows, open in Excel) cannot be opened or replaced
// until that program lets it go; the user can do that, so the reason says how.
const char *const kInUse = "文件正被其他程序使用：请先在那个程序中关闭它，再重试";

const char *KnownReason(int error) {
  switch (error) {
  case ENOENT: return "文件或文件夹不存在";
  case ENOTDIR: return "路径中有一段不是文件夹";
  case EISDIR: return "这是一个文件夹，不是文件";
  case EACCES:
  case EPERM: return "没有在该文件夹中写入的权限，或没有访问该文件的权限";
  case EROFS: return "文件夹所在的文件系统是只读的";
  case ENOSPC:
#ifdef EDQUOT
  case EDQUOT:
#endif
    return "磁盘空间不足";
  case ENAMETOOLONG: return "文件名或路径过长，超出系统的限制";
  case EMFILE:
  case ENFILE: return "打开的文件过多";
  case EEXIST: return "文件已存在";
  case EBUSY: return kInUse;
#ifdef ETXTBSY
  case ETXTBSY: return kInUse;
#endif
  case EXDEV: return "不能跨磁盘改名";
  case EIO: return "磁盘读写出错";
  case EFBIG: return "文件过大";
  case EINVAL: return "文件名无效";
#ifdef ELOOP
  case ELOOP: return "路径中的符号链接过多或成环";
#endif
  case ENXIO:
  case ENODEV: return "不是普通文件：是设备或管道";
  case ENOTEMPTY: return "文件夹不是空的";
  case ENOMEM: return "内存不足";
  default: return nullptr;
  }
}

std::string Numbered(long long error) { return "系统错误 " + std::to_string(error); }

} // namespace

std::string SystemReason(int error) {
  if (const char *known = KnownReason(error)) return known;
  return Numbered(error);
}

std::string SystemReason(const std::error_code &code) {
  if (code.category() == std::generic_category()) return SystemReason(code.value());
#ifdef _WIN32
  if (code.category() == std::system_category()) {
    return WindowsReason(static_cast<unsigned long>(code.value()));
  }
#else
  if (code.category() == std::system_category()) return SystemReason(code.value());
#endif
  const std::error_condition condition = code.default_error_condition();
  if (condition.category() == std::generic_category()) return SystemReason(condition.value());
  return Numbered(code.value());
}

#ifdef _WIN32
std::string WindowsReason(unsigned long error) {
  switch (error) {
  case ERROR_FILE_NOT_FOUND: return SystemReason(ENOENT);
  case ERROR_PATH_NOT_FOUND: return "文件夹不存在";
  case ERROR_ACCESS_DENIED: return SystemReason(EACCES);
  case ERROR_WRITE_PROTECT: return SystemReason(EROFS);
  case ERROR_DISK_FULL:
  case ERROR_HANDLE_DISK_FULL: return SystemReason(ENOSPC);
  case ERROR_FILENAME_EXCED_RANGE: return SystemReason(ENAMETOOLONG);
  case ERROR_TOO_MANY_OPEN_FILES: return SystemReason(EMFILE);
  case ERROR_ALREADY_EXISTS:
  case ERROR_FILE_EXISTS: return SystemReason(EEXIST);
  case ERROR_SHARING_VIOLATION:
  case ERROR_LOCK_VIOLATION: return kInUse;
  case ERROR_NOT_SAME_DEVICE: return SystemReason(EXDEV);
  case ERROR_INVALID_NAME:
  case ERROR_BAD_PATHNAME: return SystemReason(EINVAL);
  case ERROR_DIRECTORY: return SystemReason(ENOTDIR);
  case ERROR_DIR_NOT_EMPTY: return SystemReason(ENOTEMPTY);
  case ERROR_NOT_ENOUGH_MEMORY:
  case ERROR_OUTOFMEMORY: return SystemReason(ENOMEM);
  default: return Numbered(static_cast<long long>(error));
  }
}

std::string RuntimeFileReason(int error, unsigned long system_error) {
  // The runtime turns a sharing violation into EACCES, which would blame the permissions.
  if (system_error == ERROR_SHARING_VIOLATION || system_error == ERROR_LOCK_VIOLATION) {
    return kInUse;
  }
  return SystemReason(error);
}
#endif

} // namespace trevallo
