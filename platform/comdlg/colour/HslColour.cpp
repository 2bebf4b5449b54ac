// The HSL conversions: the usual double hexcone, worked in doubles on 0..1 and rounded to the
// 0..240 scale (and to 0..255 for the channels) at the end, so that a colour converted there and
// back lands on itself or on a neighbour one step away.
#include "platform/comdlg/colour/internal/HslColour.h"

#include <algorithm>
#include <cmath>

namespace comdlg {

namespace {

constexpr double ChannelMax = 255.0;
constexpr double Sectors = 6.0; // the hexcone's six sides: red, yellow, green, cyan, blue, magenta

int toScale(double unit, double top) {
    return static_cast<int>(std::lround(std::clamp(unit, 0.0, 1.0) * top));
}

// One channel of a colour whose hue has been turned by `hue` (in sixths of the circle, any
// value); p and q are the channel's lowest and highest possible values.
double channel(double p, double q, double hue) {
    hue -= Sectors * std::floor(hue / Sectors);
    if (hue < 1.0)
        return p + (q - p) * hue;
    if (hue < 3.0)
        return q;
    if (hue < 4.0)
        return p + (q - p) * (4.0 - hue);
    return p;
}

} // namespace

Hsl rgbToHsl(COLORREF colour) {
    const double r = GetRValue(colour) / ChannelMax;
    const double g = GetGValue(colour) / ChannelMax;
    const double b = GetBValue(colour) / ChannelMax;
    const double high = std::max({r, g, b});
    const double low = std::min({r, g, b});
    const double lum = (high + low) / 2.0;
    Hsl out;
    out.lum = toScale(lum, HslMax);
    const double spread = high - low;
    if (spread <= 0.0)
        return out;
    const double sat = lum <= 0.5 ? spread / (high + low) : spread / (2.0 - high - low);
    out.sat = toScale(sat, HslMax);
    double hue; // in sixths of the circle
    if (high == r)
        hue = (g - b) / spread;
    else if (high == g)
        hue = 2.0 + (b - r) / spread;
    else
        hue = 4.0 + (r - g) / spread;
    if (hue < 0.0)
        hue += Sectors;
    out.hue = toScale(hue / Sectors, HslMax) % HslMax;
    return out;
}

COLORREF hslToRgb(Hsl hsl) {
    const double hue = std::clamp(hsl.hue, 0, HslMax) * Sectors / HslMax;
    const double sat = std::clamp(hsl.sat, 0, HslMax) / double(HslMax);
    const double lum = std::clamp(hsl.lum, 0, HslMax) / double(HslMax);
    const double q = lum <= 0.5 ? lum * (1.0 + sat) : lum + sat - lum * sat;
    const double p = 2.0 * lum - q;
    const auto byte = [](double unit) { return static_cast<BYTE>(toScale(unit, ChannelMax)); };
    return RGB(byte(channel(p, q, hue + 2.0)), byte(channel(p, q, hue)),
               byte(channel(p, q, hue - 2.0)));
}

} // namespace comdlg
