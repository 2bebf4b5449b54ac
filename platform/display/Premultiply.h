// A surface pixel (0x00RRGGBB) with its alpha as a compositor takes it: 0xAARRGGBB with each
// colour channel premultiplied by the alpha, rounded (ARGB8888 on Wayland, the 32-bit visual on
// X11); premultipliedRow does a row of them.
#pragma once

#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// out[x] = premultiplied(in[x], alpha[x]) for x below `count`. With SSE2 (every x86-64 has it)
// four pixels at a time, each channel in 16 bits, and sixteen cleared at once where all their
// alphas are 0, as outside the glyphs; elsewhere one plain loop without a branch, which the
// compiler does in vector registers.
inline void premultipliedRow(const std::uint32_t* in, const std::uint8_t* alpha, std::uint32_t* out,
                             int count) {
    int x = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xff000000u));
    // Channels times their alphas, 16 bits each: (t + t / 256) / 256, t = c * a + 128.
    auto scale = [&](__m128i channels, __m128i alphas) {
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(channels, alphas), half);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    auto four = [&](int at) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
        std::int32_t bytes;
        std::memcpy(&bytes, alpha + at, 4);
        __m128i alphas = _mm_cvtsi32_si128(bytes);
        alphas = _mm_unpacklo_epi8(alphas, alphas);
        alphas = _mm_unpacklo_epi16(alphas, alphas); // each pixel's alpha in its four bytes
        const __m128i low = scale(_mm_unpacklo_epi8(pixels, zero), _mm_unpacklo_epi8(alphas, zero));
        const __m128i high =
            scale(_mm_unpackhi_epi8(pixels, zero), _mm_unpackhi_epi8(alphas, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at),
                         _mm_or_si128(_mm_andnot_si128(alphaBytes, _mm_packus_epi16(low, high)),
                                      _mm_and_si128(alphaBytes, alphas)));
    };
    for (; x + 16 <= count; x += 16) {
        const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha + x));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, zero)) == 0xffff) {
            std::memset(out + x, 0, 16 * sizeof *out);
            continue;
        }
        for (int k = 0; k < 16; k += 4)
            four(x + k);
    }
    for (; x + 4 <= count; x += 4)
        four(x);
#endif
    for (; x < count; ++x)
        out[x] = premultiplied(in[x], alpha[x]);
}

} // namespace display
