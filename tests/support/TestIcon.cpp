/*
 * Builds an icon image in memory, byte by byte, and lets the system make an icon of it. The image
 * is a 40-byte header, 32-bit colour rows and a one-bit mask, both stored bottom row first.
 */
#include "tests/support/TestIcon.h"

#include "platform/user/Icon.h"

#include <cstdint>
#include <vector>

namespace testing_support {

namespace {

void putWord(std::vector<BYTE>& out, std::size_t at, std::uint32_t v, int bytes) {
    // Lowest byte first: 40 in four bytes is 28 00 00 00 in hexadecimal.
    for (int i = 0; i < bytes; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<BYTE>(v >> (8 * i));
}

} // namespace

HICON makeTestIcon(COLORREF colour) {
    constexpr int size = TestIconSize;
    constexpr std::size_t header = 40;
    constexpr std::size_t colourBytes = size * size * 4;
    constexpr std::size_t maskStride = 4; // 32 bits a row
    // 40 + 4096 + 128 = 4264 bytes. The zeroed mask makes every pixel opaque until the corner is
    // cut out below.
    std::vector<BYTE> image(header + colourBytes + maskStride * size, 0);
    putWord(image, 0, header, 4);
    putWord(image, 4, size, 4);
    putWord(image, 8, size * 2, 4); // colour and mask
    putWord(image, 12, 1, 2);       // planes
    putWord(image, 14, 32, 2);      // bits per pixel
    // Rows are bottom-up; pixels blue, green, red, unused.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The top row, y = 0, is stored last, at 40 + 31 * 32 * 4 = 4008.
            const std::size_t at = header + (static_cast<std::size_t>(size - 1 - y) * size + x) * 4;
            image[at] = GetBValue(colour);
            image[at + 1] = GetGValue(colour);
            image[at + 2] = GetRValue(colour);
        }
    for (int y = 0; y < TestIconHole; ++y) {
        // The hole's width comes from the one byte set here, its height from TestIconHole; the two
        // must agree for a square.
        const std::size_t row = header + colourBytes + static_cast<std::size_t>(size - 1 - y) * 4;
        image[row] = 0xFF; // the first eight pixels show what lies behind
    }
    return CreateIconFromResourceEx(image.data(), static_cast<DWORD>(image.size()), TRUE,
                                    IconResourceVersion, 0, 0, 0);
}

} // namespace testing_support
