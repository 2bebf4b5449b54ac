// A surface pixel (0x00RRGGBB) with its alpha as a compositor takes it: 0xAARRGGBB with each
// colour channel premultiplied by the alpha, rounded (ARGB8888 on Wayland, the 32-bit visual on
// X11).
#pragma once

#include <cstdint>

namespace display {

inline std::uint32_t premultiplied(std::uint32_t pixel, std::uint32_t alpha) {
    if (alpha == 255)
        return 0xff000000u | pixel;
    if (alpha == 0)
        return 0;
    // Each channel times a / 255, rounded: t = c * a + 128, (t + t / 256) / 256.
    auto scale = [alpha](std::uint32_t c) {
        const std::uint32_t t = c * alpha + 128;
        return (t + (t >> 8)) >> 8;
    };
    return alpha << 24 | scale(pixel >> 16 & 0xff) << 16 | scale(pixel >> 8 & 0xff) << 8 |
           scale(pixel & 0xff);
}

} // namespace display
