// Hue, saturation and lightness on the colour dialog's scale, and the conversions between them
// and RGB colours. All three run from 0 to HslMax; a hue of HslMax is the same as 0 (red), 40 is
// yellow, 80 green, 120 cyan, 160 blue and 200 magenta. Plain functions: start at rgbToHsl.
#pragma once

#include "platform/kernel/Types.h"

namespace comdlg {

inline constexpr int HslMax = 240;
inline constexpr int HslMid = HslMax / 2; // the lightness of the purest colours

struct Hsl {
    int hue = 0;
    int sat = 0;
    int lum = 0;
    bool operator==(const Hsl&) const = default;
};

// The colour's hue, saturation and lightness, rounded to the scale; greys have hue 0.
Hsl rgbToHsl(COLORREF colour);
// The colour of `hsl`, each value first clamped to 0..HslMax.
COLORREF hslToRgb(Hsl hsl);

} // namespace comdlg
