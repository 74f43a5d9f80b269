// File names as the program holds them, UTF-8 text, and as the system takes them.
//
// On Windows a std::filesystem::path made from a std::string, and its string(), go through the
// ANSI code page, which cannot hold every name (Chinese on a Western system, say). These go
// through UTF-8 explicitly, so that the system is handed the name as UTF-16 there; elsewhere they
// are the plain conversions. Streams and filesystem calls take the path, never the text.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace trevallo {

std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string Utf8FromPath(const std::filesystem::path &path);

// Why Windows takes no file of the name `file_name` (one name, UTF-8, no folder), in the user's
// words: a character it forbids (< > : " / \ | ? * and the control characters), a trailing dot or
// blank, or a device's name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, with any
// extension). Empty when the name will do.
std::optional<std::string> WindowsFileNameProblem(std::string_view file_name);

} // namespace trevallo
