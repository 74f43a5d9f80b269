// The tints and shades of theme colours without Qt come out as Qt's QColor makes them: the
// oracle is QColor's own HSL round trip, for Office's theme colours, greys and edge colours, at
// the tints and shades Office's palette offers and a few beyond its range.
#include "render/result/hsl_color.h"

#include <gtest/gtest.h>

#include <QColor>
#include <algorithm>
#include <vector>

namespace trevallo::render {
namespace {

Rgb QtWithLightness(Rgb rgb, double modulation, double offset) {
  QColor color(rgb.red, rgb.green, rgb.blue);
  float h, s, l;
  color.getHslF(&h, &s, &l);
  l = static_cast<float>(l * modulation + offset);
  color = QColor::fromHslF(h, s, std::clamp(l, 0.0f, 1.0f));
  return Rgb{static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
             static_cast<std::uint8_t>(color.blue())};
}

TEST(HslColor, TintsAndShadesAreQtsForATableOfColours) {
  const std::vector<Rgb> colors = {
      {0, 0, 0},          {255, 255, 255},    {0x1F, 0x49, 0x7D}, {0xEE, 0xEC, 0xE1},
      {0x4F, 0x81, 0xBD}, {0xC0, 0x50, 0x4D}, {0x9B, 0xBB, 0x59}, {0x80, 0x64, 0xA2},
      {0x4B, 0xAC, 0xC6}, {0xF7, 0x96, 0x46}, {128, 128, 128},    {255, 0, 0},
      {0, 255, 0},        {0, 0, 255},        {255, 255, 0},      {1, 2, 3},
      {254, 1, 128},      {17, 200, 17},      {200, 17, 200}};
  struct Change {
    double modulation, offset;
  };
  // Office's lighter 80/60/40 %, darker 25/50 %, and changes that leave 0..1.
  const std::vector<Change> changes = {{0.2, 0.8}, {0.4, 0.6}, {0.6, 0.4},   {0.75, 0},
                                       {0.5, 0},   {1, 0},     {0.95, 0.05}, {0.85, 0},
                                       {1.5, 0.3}, {0, -0.2},  {0.15, 0.85}, {1, 0.001}};
  int checked = 0;
  for (const Rgb &color : colors) {
    for (const Change &change : changes) {
      const Rgb ours = WithLightness(color, change.modulation, change.offset);
      const Rgb qt = QtWithLightness(color, change.modulation, change.offset);
      EXPECT_EQ(ours, qt) << "colour " << int(color.red) << "," << int(color.green) << ","
                          << int(color.blue) << " lumMod " << change.modulation << " lumOff "
                          << change.offset << ": ours " << int(ours.red) << "," << int(ours.green)
                          << "," << int(ours.blue) << ", Qt's " << int(qt.red) << ","
                          << int(qt.green) << "," << int(qt.blue);
      ++checked;
    }
  }
  EXPECT_EQ(checked, 19 * 12);
}

TEST(HslColor, AKnownTintOfTheFirstAccent) {
  // accent1 lighter 40 % (lumMod 60000, lumOff 40000), as Office's palette shows it: 95B3D7.
  EXPECT_EQ(WithLightness({0x4F, 0x81, 0xBD}, 0.6, 0.4), (Rgb{0x95, 0xB3, 0xD7}));
}

} // namespace
} // namespace trevallo::render
