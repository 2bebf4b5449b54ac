// Reading pixels back from a DibImage: row addressing, index unpacking and channel masks.
#include "platform/gdi/DibImage.h"

#include <bit>
#include <cassert>

namespace gdi {

std::uint32_t DibImage::rawPixel(int x, int y) const {
    assert(x >= 0 && x < width && y >= 0 && y < height);
    const std::uint8_t* row = bits.data() + std::size_t(height - 1 - y) * stride;
    switch (bitCount) {
    case 1:
    case 4:
    case 8: {
        const std::size_t bit = std::size_t(x) * bitCount;
        const unsigned shift = 8 - bitCount - unsigned(bit % 8);
        return (row[bit / 8] >> shift) & ((1u << bitCount) - 1);
    }
    case 16:
        return row[2 * x] | std::uint32_t(row[2 * x + 1]) << 8;
    case 24:
        return row[3 * x] | std::uint32_t(row[3 * x + 1]) << 8 |
               std::uint32_t(row[3 * x + 2]) << 16;
    default:
        return row[4 * x] | std::uint32_t(row[4 * x + 1]) << 8 |
               std::uint32_t(row[4 * x + 2]) << 16 | std::uint32_t(row[4 * x + 3]) << 24;
    }
}

namespace {

// The channel selected by a contiguous mask, scaled to 0..255.
std::uint8_t channel(std::uint32_t value, std::uint32_t mask) {
    if (mask == 0) {
        return 0;
    }
    const int shift = std::countr_zero(mask);
    const std::uint64_t max = mask >> shift;
    const std::uint64_t v = (value & mask) >> shift;
    return std::uint8_t((v * 255 + max / 2) / max);
}

} // namespace

Quad pixelBgra(const DibImage& image, int x, int y) {
    const std::uint32_t raw = image.rawPixel(x, y);
    if (image.bitCount <= 8) {
        if (raw >= image.colours.size()) {
            return {0, 0, 0, 0};
        }
        const Quad& c = image.colours[raw];
        return {c[0], c[1], c[2], 0};
    }
    if (image.bitCount == 24) {
        return {std::uint8_t(raw), std::uint8_t(raw >> 8), std::uint8_t(raw >> 16), 0};
    }
    return {channel(raw, image.blueMask), channel(raw, image.greenMask),
            channel(raw, image.redMask), channel(raw, image.alphaMask)};
}

} // namespace gdi
