#include "hsl_color.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace trevallo::render {

namespace {

constexpr float kMax = 65535.0f; // a channel in 16 bits
constexpr std::uint16_t kNoHue = 65535;

// Halves up in float arithmetic, as Qt rounds.
std::uint16_t Rounded(float value) { return static_cast<std::uint16_t>(int(value + 0.5f)); }

struct Hsl {
  std::uint16_t hue = kNoHue; // hundredths of a degree; kNoHue for a grey
  std::uint16_t saturation = 0, lightness = 0;
};

Hsl HslOf(Rgb rgb) {
  // 8-bit channels widened to 16 bits as 0xXX -> 0xXXXX.
  const float r = rgb.red * 257 / kMax, g = rgb.green * 257 / kMax, b = rgb.blue * 257 / kMax;
  const float max = std::max({r, g, b}), min = std::min({r, g, b});
  const float delta = max - min, sum = max + min, lightness = 0.5f * sum;
  Hsl hsl;
  hsl.lightness = Rounded(lightness * kMax);
  if (delta <= 0.000001f) return hsl; // a grey has no hue
  hsl.saturation = Rounded(delta / (lightness < 0.5f ? sum : 2.0f - sum) * kMax);
  float hue = max == r   ? (g - b) / delta
              : max == g ? 2.0f + (b - r) / delta
                         : 4.0f + (r - g) / delta;
  hue *= 60.0f;
  if (hue < 0.0f) hue += 360.0f;
  hsl.hue = Rounded(hue * 100.0f);
  return hsl;
}

std::uint8_t Narrowed(std::uint16_t channel) { // 16 bits to 8, rounded: x / 257
  const unsigned rounded = channel + 0x80u;
  return static_cast<std::uint8_t>((rounded - (rounded >> 8)) >> 8);
}

Rgb RgbOf(const Hsl &hsl) {
  if (hsl.saturation == 0 || hsl.hue == kNoHue) {
    const std::uint8_t grey = Narrowed(hsl.lightness);
    return Rgb{grey, grey, grey};
  }
  if (hsl.lightness == 0) return Rgb{0, 0, 0};
  const float h = hsl.hue == 36000 ? 0.0f : hsl.hue / 36000.0f;
  const float s = hsl.saturation / kMax, l = hsl.lightness / kMax;
  const float high = l < 0.5f ? l * (1.0f + s) : l + s - l * s;
  const float low = 2.0f * l - high;
  std::array<float, 3> hues = {h + 1.0f / 3.0f, h, h - 1.0f / 3.0f};
  std::array<std::uint16_t, 3> channels{};
  for (std::size_t i = 0; i < 3; ++i) {
    float t = hues[i];
    if (t < 0.0f)
      t += 1.0f;
    else if (t > 1.0f)
      t -= 1.0f;
    const float value = t * 6.0f < 1.0f   ? low + (high - low) * (t * 6.0f)
                        : t * 2.0f < 1.0f ? high
                        : t * 3.0f < 2.0f ? low + (high - low) * (2.0f / 3.0f - t) * 6.0f
                                          : low;
    channels[i] = Rounded(value * kMax);
    if (channels[i] == 1) channels[i] = 0;
  }
  return Rgb{Narrowed(channels[0]), Narrowed(channels[1]), Narrowed(channels[2])};
}

} // namespace

Rgb WithLightness(Rgb rgb, double modulation, double offset) {
  Hsl hsl = HslOf(rgb);
  // As a float, as the lightness is read and written back.
  const float lightness = static_cast<float>(hsl.lightness / kMax * modulation + offset);
  hsl.lightness = Rounded(std::clamp(lightness, 0.0f, 1.0f) * kMax);
  return RgbOf(hsl);
}

} // namespace trevallo::render
