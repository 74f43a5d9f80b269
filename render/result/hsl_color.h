// A colour's lightness changed in HSL, as a theme colour's tint and shade (lumMod, lumOff) are
// applied, without a toolkit: the result's charts are also drawn where there is no Qt (Windows).
// The steps are the ones QColor takes (its HSL kept in 16 bits, hue in hundredths of a degree),
// so a colour comes out the same through either.
#pragma once

#include "base/rgb.h"

namespace trevallo::render {

// `rgb` with its HSL lightness L made `L * modulation + offset`, kept within 0..1.
Rgb WithLightness(Rgb rgb, double modulation, double offset);

} // namespace trevallo::render
