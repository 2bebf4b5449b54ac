// A device-independent bitmap in the shape CreateDIBSection takes it: a header-like description,
// the colour table and the pixel rows. The BMP file reader produces it (see BmpFile.h); pixelBgra
// reads one pixel back as a colour whatever the depth and channel masks.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace gdi {

// One colour table entry or one read-back colour, in RGBQUAD order: blue, green, red, reserved.
using Quad = std::array<std::uint8_t, 4>;

inline constexpr std::uint32_t kBiRgb = 0;
inline constexpr std::uint32_t kBiRle8 = 1;
inline constexpr std::uint32_t kBiRle4 = 2;
inline constexpr std::uint32_t kBiBitfields = 3;

struct DibImage {
    std::int32_t width = 0;
    std::int32_t height = 0;            // always > 0: rows are stored bottom-up
    std::uint16_t bitCount = 0;         // 1, 4, 8, 16, 24 or 32
    std::uint32_t compression = kBiRgb; // kBiRgb or kBiBitfields (16 and 32 bits only)
    // Channel masks for 16 and 32 bits: 5-5-5 and 8-8-8 when the image is kBiRgb; zero otherwise.
    std::uint32_t redMask = 0, greenMask = 0, blueMask = 0, alphaMask = 0;
    std::vector<Quad> colours; // exactly 2^bitCount entries for 1..8 bits, empty above
    std::int32_t xPelsPerMeter = 0, yPelsPerMeter = 0;
    std::uint32_t stride = 0;       // bytes per row, a multiple of 4
    std::vector<std::uint8_t> bits; // height * stride bytes, bottom row first

    // The raw value of pixel (x, y), y counted from the top: an index for 1..8 bits, the
    // 24-bit value b | g << 8 | r << 16, or the 16/32-bit word. Requires 0 <= x < width and
    // 0 <= y < height.
    std::uint32_t rawPixel(int x, int y) const;
};

// The colour of pixel (x, y), y counted from the top. Channels narrower than 8 bits are scaled
// to 0..255 with rounding; the fourth byte is the alpha channel when the image has an alpha mask,
// 0 otherwise. Requires 0 <= x < width and 0 <= y < height.
Quad pixelBgra(const DibImage& image, int x, int y);

} // namespace gdi
