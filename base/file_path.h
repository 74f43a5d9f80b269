// File names as the program holds them, UTF-8 text, and as the system takes them.
//
// On Windows a std::filesystem::path made from a std::string, and its string(), go through the
// ANSI code page, which cannot hold every name (Chinese on a Western system, say). These go
// through UTF-8 explicitly, so that the system is handed the name as UTF-16 there; elsewhere they
// are the plain conversions. Streams and filesystem calls take the path, never the text.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace trevallo {

std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string Utf8FromPath(const std::filesystem::path &path);

} // namespace trevallo
