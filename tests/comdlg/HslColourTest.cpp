// The colour dialog's HSL scale: known colours both ways, and every colour of a coarse cube
// there and back within a step.
#include "platform/comdlg/colour/internal/HslColour.h"

#include <gtest/gtest.h>

#include <cstdlib>

using comdlg::Hsl;
using comdlg::hslToRgb;
using comdlg::rgbToHsl;

namespace {

struct Known {
    const char* name;
    COLORREF rgb;
    Hsl hsl;
};

// Colours whose HSL is exact on the scale: greys, primaries, secondaries, edge hues.
constexpr Known knownColours[] = {
    {"black", RGB(0, 0, 0), {0, 0, 0}},
    {"white", RGB(255, 255, 255), {0, 0, 240}},
    {"middle grey", RGB(128, 128, 128), {0, 0, 120}},
    {"dark grey", RGB(64, 64, 64), {0, 0, 60}},
    {"red", RGB(255, 0, 0), {0, 240, 120}},
    {"yellow", RGB(255, 255, 0), {40, 240, 120}},
    {"green", RGB(0, 255, 0), {80, 240, 120}},
    {"cyan", RGB(0, 255, 255), {120, 240, 120}},
    {"blue", RGB(0, 0, 255), {160, 240, 120}},
    {"magenta", RGB(255, 0, 255), {200, 240, 120}},
    {"dark red", RGB(128, 0, 0), {0, 240, 60}},
    {"pink", RGB(255, 128, 128), {0, 240, 180}},
    {"orange", RGB(255, 128, 0), {20, 240, 120}},
    {"rose, just below red", RGB(255, 0, 6), {239, 240, 120}},
    {"greyish blue", RGB(96, 96, 160), {160, 60, 120}},
};

TEST(HslColourTest, KnownColoursConvertBothWays) {
    for (const Known& k : knownColours) {
        SCOPED_TRACE(k.name);
        const Hsl hsl = rgbToHsl(k.rgb);
        EXPECT_EQ(hsl.hue, k.hsl.hue);
        EXPECT_EQ(hsl.sat, k.hsl.sat);
        EXPECT_EQ(hsl.lum, k.hsl.lum);
        const COLORREF back = hslToRgb(k.hsl);
        EXPECT_LE(std::abs(GetRValue(back) - GetRValue(k.rgb)), 1);
        EXPECT_LE(std::abs(GetGValue(back) - GetGValue(k.rgb)), 1);
        EXPECT_LE(std::abs(GetBValue(back) - GetBValue(k.rgb)), 1);
    }
}

TEST(HslColourTest, HueOfTheFullCircleIsRedAndOutOfRangeValuesAreClamped) {
    EXPECT_EQ(hslToRgb(Hsl{240, 240, 120}), RGB(255, 0, 0));
    EXPECT_EQ(hslToRgb(Hsl{500, 300, 120}), RGB(255, 0, 0));
    EXPECT_EQ(hslToRgb(Hsl{-5, -5, -5}), RGB(0, 0, 0));
    EXPECT_EQ(hslToRgb(Hsl{80, 240, 999}), RGB(255, 255, 255));
    EXPECT_EQ(hslToRgb(Hsl{123, 0, 240}), RGB(255, 255, 255)); // no saturation: hue plays no part
}

// RGB to HSL and back lands within one step of the scale's resolution (240 against 255, and
// two halvings of the lightness) on every channel.
TEST(HslColourTest, EveryColourOfACubeComesBackWithinAStep) {
    constexpr int Step = 17;
    constexpr int Tolerance = 3;
    int worst = 0;
    for (int r = 0; r <= 255; r += Step)
        for (int g = 0; g <= 255; g += Step)
            for (int b = 0; b <= 255; b += Step) {
                const COLORREF c =
                    RGB(static_cast<BYTE>(r), static_cast<BYTE>(g), static_cast<BYTE>(b));
                const COLORREF back = hslToRgb(rgbToHsl(c));
                const int off =
                    std::max({std::abs(GetRValue(back) - r), std::abs(GetGValue(back) - g),
                              std::abs(GetBValue(back) - b)});
                worst = std::max(worst, off);
                ASSERT_LE(off, Tolerance) << "rgb " << r << ' ' << g << ' ' << b;
            }
    EXPECT_GT(worst, 0); // the scale really is coarser than the channels
}

// HSL to RGB and back returns the same triple where the colour is well defined (not too
// close to black, white or grey, where hue and saturation lose their resolution).
TEST(HslColourTest, WellDefinedHslComesBackWithinAStep) {
    for (int hue = 0; hue < 240; hue += 7)
        for (int sat = 80; sat <= 240; sat += 40)
            for (int lum = 60; lum <= 180; lum += 30) {
                const Hsl back = rgbToHsl(hslToRgb(Hsl{hue, sat, lum}));
                SCOPED_TRACE(testing::Message() << hue << ' ' << sat << ' ' << lum);
                const int hueOff =
                    std::min(std::abs(back.hue - hue), 240 - std::abs(back.hue - hue));
                EXPECT_LE(hueOff, 2);
                EXPECT_LE(std::abs(back.sat - sat), 3);
                EXPECT_LE(std::abs(back.lum - lum), 1);
            }
}

} // namespace
