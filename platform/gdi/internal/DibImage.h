// A device-independent bitmap in the shape CreateDIBSection takes it: its size, its pixel format
// (depth, channel masks, colour table; see PixelFormat.h) and the pixel rows. The BMP file reader
// produces it (see BmpFile.h); pixelBgra reads one pixel back as a colour.
#pragma once

#include "platform/gdi/internal/PixelFormat.h"

#include <cstdint>
#include <vector>

namespace gdi {

inline constexpr std::uint32_t BiRgb = 0;
inline constexpr std::uint32_t BiRle8 = 1;
inline constexpr std::uint32_t BiRle4 = 2;
inline constexpr std::uint32_t BiBitfields = 3;

struct DibImage {
    std::int32_t width = 0;
    std::int32_t height = 0;           // always > 0: rows are stored bottom-up
    std::uint32_t compression = BiRgb; // BiRgb or BiBitfields (16 and 32 bits only)
    // Depth 1, 4, 8, 16, 24 or 32. The channel masks are written out at 16 and 32 bits (5-5-5
    // and 8-8-8 when the image is BiRgb) and zero otherwise; the colour table has exactly
    // 2^bitCount entries at 1 to 8 bits and is empty above.
    PixelFormat format;
    std::int32_t xPelsPerMeter = 0, yPelsPerMeter = 0;
    std::uint32_t stride = 0;       // bytes per row, a multiple of 4
    std::vector<std::uint8_t> bits; // height * stride bytes, bottom row first

    // The stored value of pixel (x, y), y counted from the top (see readPixel). Requires
    // 0 <= x < width and 0 <= y < height.
    std::uint32_t rawPixel(int x, int y) const;
};

// The colour of pixel (x, y), y counted from the top, as colourOf gives it: channels narrower
// than 8 bits are widened with rounding; the fourth byte is the alpha channel when the image has
// an alpha mask, 0 otherwise. Requires 0 <= x < width and 0 <= y < height.
Quad pixelBgra(const DibImage& image, int x, int y);

} // namespace gdi
