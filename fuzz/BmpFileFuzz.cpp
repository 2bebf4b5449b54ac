// Fuzzes the BMP file reader: any input must be decoded or refused without a bad access, a leak
// or an allocation beyond the limits, and whatever loads must be a consistent DIB.
#include "platform/gdi/internal/BmpFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Smaller than the real limit so that each run stays fast; the checks are the same.
    gdi::BmpLimits limits;
    limits.maxPixelBytes = std::uint64_t(1) << 20;
    const std::optional<gdi::DibImage> image = gdi::decodeBmp({data, size}, limits);
    if (!image) {
        return 0;
    }
    const unsigned bits = image->format.bitCount;
    const bool consistent =
        image->width > 0 && image->height > 0 && image->stride % 4 == 0 &&
        std::uint64_t(image->stride) * 8 >= std::uint64_t(image->width) * bits &&
        image->bits.size() == std::size_t(image->stride) * std::size_t(image->height) &&
        image->format.colours.size() == (bits <= 8 ? std::size_t(1) << bits : 0);
    if (!consistent) {
        __builtin_trap();
    }
    // Read every pixel back (bounded by the limits above), through the table and the masks.
    unsigned sum = 0;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            sum += gdi::pixelBgra(*image, x, y)[0];
        }
    }
    // Keeps the reads from being optimised away.
    asm volatile("" : : "r"(sum) : "memory");
    return 0;
}
