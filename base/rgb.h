// A colour as the formats and the screen give it: red, green and blue, 0–255 each. The one colour
// type of every layer (form table, chart model, legacy chart records, drawing); a colour with a
// meaning beyond its value (automatic, a system colour) is the caller's type around it.
#pragma once

#include <cstdint>

namespace trevallo {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb &, const Rgb &) = default;
};

} // namespace trevallo
