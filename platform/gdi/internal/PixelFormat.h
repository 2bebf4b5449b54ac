// PixelFormat: how a bitmap stores its pixels, and the one place where stored pixels are read,
// written and turned into colours and back. A format is a depth (1, 4, 8, 16, 24 or 32 bits per
// pixel), channel masks at 16 and 32 bits and a colour table at 1 to 8 bits. Bitmaps, pictures
// read from BMP files, the painter, the blits and the window-shape scan all go through it.
// Start at readPixel and colourOf; docs/pixel-formats.md says how channels are widened and why.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace gdi {

// The standard 8-8-8 channel masks of a 32-bit pixel (0x00RRGGBB), and the three together: the
// colour bits of a device pixel, and equally of a COLORREF (0x00BBGGRR), without the fourth byte.
inline constexpr std::uint32_t RedMask32 = 0x00FF0000;
inline constexpr std::uint32_t GreenMask32 = 0x0000FF00;
inline constexpr std::uint32_t BlueMask32 = 0x000000FF;
inline constexpr std::uint32_t ColourMask = RedMask32 | GreenMask32 | BlueMask32;

// One colour table entry or one colour read back, in RGBQUAD order: blue, green, red and the
// fourth byte (the alpha channel when the format has an alpha mask, else 0).
using Quad = std::array<std::uint8_t, 4>;

struct PixelFormat {
    int bitCount = 32;
    // Channel masks at 16 and 32 bits. When red, green or blue is zero the depth's standard
    // layout is meant: 5-5-5 at 16 bits, 8-8-8 at 32 (how device bitmaps leave them).
    std::uint32_t redMask = 0, greenMask = 0, blueMask = 0, alphaMask = 0;
    // The colour table at 1 to 8 bits. A 1-bit format without one is black (0) and white (1).
    std::vector<Quad> colours;

    // The depth's standard layout with its masks written out (5-5-5, 8-8-8), no colour table.
    static PixelFormat standard(int bitCount);
};

// Whether a DIB can have this depth: 1, 4, 8, 16, 24 or 32.
bool knownDepth(int bitCount);

// The stored value of pixel x of a row, as the number it is stored as: the palette index at 1 to
// 8 bits (the most significant bits are the leftmost pixel), b | g << 8 | r << 16 at 24 bits,
// the little-endian word at 16 and 32 bits.
template <int Depth> std::uint32_t readPixelAt(const std::uint8_t* row, int x) {
    if constexpr (Depth == 1)
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    else if constexpr (Depth == 4)
        return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    else if constexpr (Depth == 8)
        return row[x];
    else if constexpr (Depth == 16)
        return static_cast<std::uint32_t>(row[2 * x] | (row[2 * x + 1] << 8));
    else if constexpr (Depth == 24)
        return static_cast<std::uint32_t>(row[3 * x] | (row[3 * x + 1] << 8) |
                                          (row[3 * x + 2] << 16));
    else
        return static_cast<std::uint32_t>(row[4 * x] | (row[4 * x + 1] << 8) |
                                          (row[4 * x + 2] << 16)) |
               (static_cast<std::uint32_t>(row[4 * x + 3]) << 24);
}
std::uint32_t readPixel(int bitCount, const std::uint8_t* row, int x);
// Stores `value` (cut to the depth) as pixel x of a row; the other pixels of its byte stay.
void writePixel(int bitCount, std::uint8_t* row, int x, std::uint32_t value);

// A channel value of 0..max widened to 0..255 with rounding, and a 0..255 value narrowed to
// 0..max with rounding. Both keep 0 at 0 and max at 255.
constexpr std::uint8_t widenChannel(std::uint32_t value, std::uint32_t max) {
    return static_cast<std::uint8_t>((std::uint64_t(value) * 255 + max / 2) / max);
}
constexpr std::uint32_t narrowChannel(std::uint8_t value, std::uint32_t max) {
    return static_cast<std::uint32_t>((std::uint64_t(value) * max + 127) / 255);
}

// The colour a stored value stands for. A palette index beyond the colour table is black.
Quad colourOf(const PixelFormat& format, std::uint32_t value);
// The stored value that shows `colour` best (its fourth byte is not looked at): the nearest
// colour table entry, the first of equally near ones; each channel narrowed into its mask, with
// the alpha bits 0; the three bytes at 24 bits.
std::uint32_t valueOf(const PixelFormat& format, const Quad& colour);

// Converts pixels x0 to x0 + count - 1 of a stored row into 32-bit device pixels, 0x00RRGGBB.
void convertRowTo32(const PixelFormat& format, const std::uint8_t* row, int x0, int count,
                    std::uint32_t* out);

} // namespace gdi
