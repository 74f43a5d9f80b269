// UTF-8, the texts of ui/, to and from UTF-16, the texts of the Windows API.
#pragma once

#include <string>
#include <string_view>

namespace trevallo::ui::win32 {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

} // namespace trevallo::ui::win32
