#include "workbook/model/sheet_name.h"

#include <vector>

#include "workbook/text/utf8.h"

namespace trevallo::workbook {

namespace {

// The code point starting at `i`, `i` moved past it; nullopt (and `i` left) when the text is not
// valid UTF-8 there.
std::optional<char32_t> NextCodePoint(const std::string &text, std::size_t &i) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  int extra = 0;
  char32_t cp = 0;
  if (c < 0x80) {
    cp = c;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1, cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2, cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3, cp = c & 0x07;
  } else {
    return std::nullopt;
  }
  if (extra && i + extra >= text.size()) return std::nullopt;
  for (int k = 1; k <= extra; ++k) {
    const unsigned char cc = static_cast<unsigned char>(text[i + k]);
    if ((cc & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (cc & 0x3F);
  }
  if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
      cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    return std::nullopt;
  }
  i += extra + 1;
  return cp;
}

// Code points of UTF-8 text; nullopt when it is not valid UTF-8.
std::optional<std::vector<char32_t>> Decode(const std::string &text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto cp = NextCodePoint(text, i);
    if (!cp) return std::nullopt;
    out.push_back(*cp);
  }
  return out;
}

std::size_t Utf16Length(const std::vector<char32_t> &cps) {
  std::size_t n = 0;
  for (char32_t c : cps)
    n += c >= 0x10000 ? 2 : 1;
  return n;
}

char32_t Fold(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20; // Latin-1
  if (c == 0x178) return 0xFF;
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 &&
      c != 0x17F) {
    // Latin Extended-A pairs: even upper, odd lower, except the block 0x139–0x148 and 0x179–0x17E.
    const bool odd_upper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (odd_upper) return (c % 2 == 1) ? c + 1 : c;
    return (c % 2 == 0) ? c + 1 : c;
  }
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20; // Greek
  if (c == 0x386) return 0x3AC;                                // Greek with tonos
  if (c >= 0x388 && c <= 0x38A) return c + 0x25;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 0x3F;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20; // Cyrillic
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

std::string Encode(const std::vector<char32_t> &cps) {
  std::string out;
  for (char32_t c : cps)
    AppendUtf8(c, out);
  return out;
}

} // namespace

std::optional<std::string> SheetNameProblem(const std::string &name) {
  const auto cps = Decode(name);
  if (!cps) return "工作表名称不是有效的 UTF-8 文本";
  if (cps->empty()) return "工作表名称不能为空";
  if (Utf16Length(*cps) > kMaxSheetNameLength) {
    return "工作表名称“" + name + "”超过 31 个字符";
  }
  for (char32_t c : *cps) {
    if (c == ':' || c == '\\' || c == '/' || c == '?' || c == '*' || c == '[' || c == ']') {
      return "工作表名称“" + name + "”含有不允许的字符 : \\ / ? * [ ]";
    }
    if (c < 0x20) return "工作表名称“" + name + "”含有控制字符";
  }
  if (cps->front() == '\'' || cps->back() == '\'') {
    return "工作表名称“" + name + "”不能以单引号开头或结尾";
  }
  return std::nullopt;
}

// Compared code point by code point as they are decoded: a workbook's every name is compared
// this way, so nothing is allocated.
bool SameSheetName(const std::string &a, const std::string &b) {
  if (a == b) return true;
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const auto x = NextCodePoint(a, i), y = NextCodePoint(b, j);
    if (!x || !y || Fold(*x) != Fold(*y)) return false;
  }
  return i == a.size() && j == b.size();
}

std::string SheetNameKey(const std::string &name) {
  std::string key;
  key.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    const auto cp = NextCodePoint(name, i);
    // Not UTF-8: the same only as the same bytes. 0xFF never occurs in UTF-8, so this key
    // meets no key of a valid name.
    if (!cp) return '\xFF' + name;
    AppendUtf8(Fold(*cp), key);
  }
  return key;
}

std::string CopiedSheetName(const std::string &name,
                            const std::function<bool(const std::string &)> &taken) {
  if (!taken(name)) return name;
  const auto cps = Decode(name).value_or(std::vector<char32_t>{});
  for (unsigned n = 2;; ++n) {
    const std::string suffix = " (" + std::to_string(n) + ")";
    std::vector<char32_t> base = cps;
    while (!base.empty() && Utf16Length(base) + suffix.size() > kMaxSheetNameLength) {
      base.pop_back();
    }
    const std::string candidate = Encode(base) + suffix;
    if (!taken(candidate)) return candidate;
  }
}

} // namespace trevallo::workbook
