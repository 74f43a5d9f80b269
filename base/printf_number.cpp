#include "base/printf_number.h"

#include <charconv>

namespace trevallo {

std::string PrintfNumber(double value, char conversion, int precision) {
  std::chars_format format = std::chars_format::general;
  if (conversion == 'f') format = std::chars_format::fixed;
  if (conversion == 'e' || conversion == 'E') format = std::chars_format::scientific;
  if (precision < 0) precision = 6; // as printf takes a negative precision
  // The largest double in fixed notation has 309 digits before the point.
  std::string text(static_cast<std::size_t>(precision) + 330, '\0');
  const auto [end, error] =
      std::to_chars(text.data(), text.data() + text.size(), value, format, precision);
  if (error != std::errc()) return "0";
  text.resize(static_cast<std::size_t>(end - text.data()));
  if (conversion == 'E') {
    for (char &c : text) {
      if (c == 'e') c = 'E';
    }
  }
  return text;
}

} // namespace trevallo
