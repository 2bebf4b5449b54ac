// The basic colours, made once from their hues and lightnesses on the HSL scale so that the
// rows are even steps of lightness and the columns share a hue.
#include "platform/comdlg/colour/internal/BasicColours.h"

#include "platform/comdlg/colour/internal/HslColour.h"

#include <iterator>

namespace comdlg {

namespace {

constexpr int Hues[] = {0, 20, 40, 80, 120, 160, 180, 200};
constexpr int Lightnesses[] = {204, 168, HslMid, 84, 48}; // light tints to deep shades
constexpr int TintSat = 200;                              // tints a little softer than the rest
constexpr BYTE Greys[] = {255, 219, 182, 146, 109, 73, 36, 0};
static_assert(std::size(Lightnesses) * std::size(Hues) + std::size(Greys) == BasicColourCount);

std::array<COLORREF, BasicColourCount> makeBasicColours() {
    std::array<COLORREF, BasicColourCount> colours{};
    std::size_t i = 0;
    for (int lum : Lightnesses)
        for (int hue : Hues)
            colours[i++] = hslToRgb(Hsl{hue, lum > HslMid ? TintSat : HslMax, lum});
    for (BYTE grey : Greys)
        colours[i++] = RGB(grey, grey, grey);
    return colours;
}

} // namespace

const std::array<COLORREF, BasicColourCount>& basicColours() {
    static const std::array<COLORREF, BasicColourCount> colours = makeBasicColours();
    return colours;
}

} // namespace comdlg
