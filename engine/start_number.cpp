#include "start_number.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace trevallo {

StartNumberError::StartNumberError(const std::string &text)
    : InputError("开始序号不是 -32768 到 32767 之间的数：\"" + text + "\"", "start number", {},
                 "not a number in -32768..32767"),
      text_(text) {}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The grammar alone: [sign] digits [. digits] [e [sign] digits], at least one mantissa digit.
bool IsDecimalNumber(const std::string &s) {
  std::size_t i = 0, n = s.size();
  auto digits = [&] {
    std::size_t start = i;
    while (i < n && std::isdigit(static_cast<unsigned char>(s[i])))
      ++i;
    return i - start;
  };
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t mantissa = digits();
  if (i < n && s[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  return i == n;
}

} // namespace

std::optional<double> ParseDecimalNumber(const std::string &text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin]))
    ++begin;
  while (end > begin && IsBlank(text[end - 1]))
    --end;
  std::string number = text.substr(begin, end - begin);
  if (!IsDecimalNumber(number)) return std::nullopt;
  const char *first = number.data() + (number[0] == '+' ? 1 : 0);
  double value = 0;
  auto [ptr, ec] = std::from_chars(first, number.data() + number.size(), value);
  if (ec != std::errc() || ptr != number.data() + number.size()) return std::nullopt;
  return value;
}

std::int16_t ParseStartNumber(const std::string &text) {
  const auto value = ParseDecimalNumber(text);
  if (!value) throw StartNumberError(text);
  double rounded = std::nearbyint(*value); // the default rounding mode: a half to even
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) throw StartNumberError(text);
  return static_cast<std::int16_t>(rounded);
}

} // namespace trevallo
