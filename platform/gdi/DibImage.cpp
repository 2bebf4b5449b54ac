// Reading pixels back from a DibImage: its rows are bottom-up, the rest is the pixel format's.
#include "platform/gdi/internal/DibImage.h"

#include <cassert>

namespace gdi {

std::uint32_t DibImage::rawPixel(int x, int y) const {
    assert(x >= 0 && x < width && y >= 0 && y < height);
    const std::uint8_t* row = bits.data() + std::size_t(height - 1 - y) * stride;
    return readPixel(format.bitCount, row, x);
}

Quad pixelBgra(const DibImage& image, int x, int y) {
    return colourOf(image.format, image.rawPixel(x, y));
}

} // namespace gdi
