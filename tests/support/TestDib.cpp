/*
 * Both makers go through CreateDIBSection; the one taking rows then fills the bits it gets back,
 * using dibStride() to find where each row starts.
 */
#include "tests/support/TestDib.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace testing_support {

HBITMAP makeTestDib(int width, int height, int bits, void** pixels,
                    const std::vector<RGBQUAD>& colours) {
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256]; // room for the largest table a depth reads
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bits);
    info.header.biCompression = BI_RGB;
    // Colours past the 256th are dropped, which keeps the copy below inside the table.
    info.header.biClrUsed = static_cast<DWORD>(std::min<std::size_t>(colours.size(), 256));
    std::copy_n(colours.begin(), info.header.biClrUsed, info.colours);
    void* ignored = nullptr;
    return CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                            pixels ? pixels : &ignored, nullptr, 0);
}

HBITMAP makeTestDib(int width, int height, int bits, const std::vector<std::vector<BYTE>>& rows,
                    const std::vector<RGBQUAD>& colours) {
    void* pixels = nullptr;
    HBITMAP dib = makeTestDib(width, height, bits, &pixels, colours);
    if (!dib)
        return nullptr;
    const std::size_t stride = static_cast<std::size_t>(dibStride(width, bits));
    // The height may be negative, so its absolute value counts the rows; surplus rows are ignored.
    const std::size_t stored = std::min<std::size_t>(rows.size(), std::abs(height));
    // A row longer than the stride is cut, and a shorter one leaves the rest of its stored row
    // untouched.
    for (std::size_t r = 0; r < stored; ++r)
        std::memcpy(static_cast<BYTE*>(pixels) + r * stride, rows[r].data(),
                    std::min(rows[r].size(), stride));
    return dib;
}

int dibStride(int width, int bits) {
    // Rounds the bits up to whole 32-bit units: 3 pixels at 24 bits are 72 bits, so 3 units, 12
    // bytes.
    return (width * bits + 31) / 32 * 4;
}

} // namespace testing_support
