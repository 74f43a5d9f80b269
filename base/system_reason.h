// Why a system call on a file failed, in the user's words. Every writer and opener words the
// system's errors through here, so that no message carries the C library's English (or the
// process locale's) text, and a reason never met before still names its number.
#pragma once

#include <string>
#include <system_error>

namespace trevallo {

// The reason for an errno value: "文件名过长", "磁盘空间不足", …; unknown values give
// "系统错误 <number>".
std::string SystemReason(int error);

// The same for an error code of either category: errno values (the generic category, and the
// system category on POSIX) and, on Windows, GetLastError values, mapped to errno where the
// library knows them, else "系统错误 <number>".
std::string SystemReason(const std::error_code &code);

#ifdef _WIN32
// The reason for a GetLastError value.
std::string WindowsReason(unsigned long error);
// The reason for a failed file call of the C runtime (_wopen…): its errno `error`, unless the
// system's own `system_error` (_doserrno) tells more: a file another program holds open is
// EACCES to the runtime.
std::string RuntimeFileReason(int error, unsigned long system_error);
#endif

} // namespace trevallo
