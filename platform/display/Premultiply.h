// A surface pixel (0x00RRGGBB) with its alpha as a compositor takes it: 0xAARRGGBB with each
// colour channel premultiplied by the alpha, rounded (ARGB8888 on Wayland, the 32-bit visual on
// X11); premultipliedRow does a row of them.
#pragma once

#include <cstdint>

namespace display {

inline std::uint32_t premultiplied(std::uint32_t pixel, std::uint32_t alpha) {
    // Each channel times a / 255, rounded: t = c * a + 128, (t + t / 256) / 256; red and blue
    // side by side in one word, each in 16 bits of its own (c * a + 128 < 65536, and the sum
    // stays below it too). No branch: alpha 0 gives 0, and 255 the pixel itself.
    std::uint32_t rb = (pixel & 0xff00ffu) * alpha + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
    std::uint32_t g = (pixel >> 8 & 0xffu) * alpha + 0x80u;
    g = (g + (g >> 8)) >> 8;
    return alpha << 24 | rb | g << 8;
}

// out[x] = premultiplied(in[x], alpha[x]) for x below `count`. One plain loop without a branch,
// which the compiler does in vector registers: faster than skipping the stretches that are wholly
// transparent or opaque, whose tests keep it from doing so.
inline void premultipliedRow(const std::uint32_t* in, const std::uint8_t* alpha, std::uint32_t* out,
                             int count) {
    for (int x = 0; x < count; ++x)
        out[x] = premultiplied(in[x], alpha[x]);
}

} // namespace display
