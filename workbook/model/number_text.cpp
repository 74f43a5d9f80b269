#include "workbook/model/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace trevallo::workbook {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether `text` (its sign taken off) is digits with an optional fraction and exponent: the only
// form let through to from_chars, which would also take "nan", "inf" and their kin.
bool IsDecimalForm(std::string_view text) {
  std::size_t i = 0, digits = 0;
  while (i < text.size() && IsDigit(text[i]))
    ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i]))
      ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponent_digits = 0;
    while (i < text.size() && IsDigit(text[i]))
      ++i, ++exponent_digits;
    if (exponent_digits == 0) return false;
  }
  return i == text.size();
}

// Digits with an optional "." whose digits fit a double's 53 bits exactly: the value is one
// correctly rounded division of two exact doubles (digits / 10^k, k ≤ 22), which is what a full
// conversion gives, and much faster for the readings that fill a worksheet.
std::optional<double> PlainDecimal(std::string_view text) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  std::uint64_t digits = 0;
  int count = 0, fraction = -1;
  for (const char c : text) {
    if (IsDigit(c)) {
      if (++count > 15) return std::nullopt; // 10^15 < 2^53: every such integer is exact
      digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
      if (fraction >= 0) ++fraction;
    } else if (c == '.' && fraction < 0) {
      fraction = 0;
    } else {
      return std::nullopt; // an exponent
    }
  }
  return fraction > 0 ? static_cast<double>(digits) / kPowers[fraction]
                      : static_cast<double>(digits);
}

} // namespace

std::optional<double> ParseNumberText(std::string_view text) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  if (!IsDecimalForm(text)) return std::nullopt;
  std::optional<double> magnitude = PlainDecimal(text);
  if (!magnitude) {
    double value = 0;
    const char *end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    magnitude = value;
  }
  return negative ? -*magnitude : *magnitude;
}

} // namespace trevallo::workbook
