#include "base/file_path.h"

#include <cctype>

namespace trevallo {

std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8FromPath(const std::filesystem::path &path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

std::optional<std::string> WindowsFileNameProblem(std::string_view name) {
  if (name.empty()) return "文件名为空";
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20) return "文件名含有控制字符";
    if (std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos)
      return std::string("Windows 的文件名不能含有字符 ") + c;
  }
  if (name.back() == '.' || name.back() == ' ') return "Windows 的文件名不能以点或空格结尾";
  // The device names stand for a device whatever extension follows, in any letter case.
  std::string stem(name.substr(0, name.find('.')));
  while (!stem.empty() && stem.back() == ' ')
    stem.pop_back();
  for (char &c : stem)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const bool plain = stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL";
  const bool numbered = stem.size() == 4 &&
                        (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) &&
                        stem[3] >= '1' && stem[3] <= '9';
  if (plain || numbered) return "“" + stem + "”是 Windows 的设备名，不能作文件名";
  return std::nullopt;
}

} // namespace trevallo
