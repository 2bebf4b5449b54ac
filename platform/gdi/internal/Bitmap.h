// gdi::Bitmap: pixel memory with a format. Device-dependent bitmaps (compatible bitmaps, window
// backing surfaces) are 32 bits per pixel, 0x00RRGGBB, top row first; a DIB section keeps the
// layout its creator asked for (bits, row order, colour table) and hands out its pixel pointer.
#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/internal/ObjectTable.h"
#include "platform/gdi/internal/PixelFormat.h"
#include "platform/gdi/internal/TextImage.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace gdi {

class Bitmap final : public Object {
public:
    static constexpr ObjectKind Kind = ObjectKind::Bitmap;
    Bitmap() : Object(Kind) {}

    // A 32-bit device-dependent bitmap, cleared to black; or a 1-bit one when `bitCount` is 1.
    static std::unique_ptr<Bitmap> makeDevice(int width, int height, int bitCount = 32);

    int width = 0;
    int height = 0;
    // Depth, channel masks and colour table. Device bitmaps are 32 bits with zero masks (the
    // standard 8-8-8) or 1 bit without a table (black and white).
    PixelFormat format;
    int stride = 0;        // bytes from one stored row to the next
    bool isDib = false;    // a DIB section (GetObject answers a DIBSECTION)
    bool bottomUp = false; // stored row 0 is the picture's bottom row
    DWORD compression = 0;
    LONG xPelsPerMeter = 0;
    LONG yPelsPerMeter = 0;

    BYTE* bits() { return m_bits.data(); }
    const BYTE* bits() const { return m_bits.data(); }
    std::size_t byteSize() const { return m_bits.size(); }
    // Allocate `stride * height` zeroed bytes; false when the memory cannot be had.
    bool allocate();

    // Address of picture row y (0 = top), whatever the stored order.
    BYTE* row(int y) { return bits() + static_cast<std::size_t>(storedRow(y)) * stride; }
    const BYTE* row(int y) const {
        return bits() + static_cast<std::size_t>(storedRow(y)) * stride;
    }
    int storedRow(int y) const { return bottomUp ? height - 1 - y : y; }

    // 32-bit device pixels as 0x00RRGGBB, top row first.
    std::uint32_t* pixels32() { return reinterpret_cast<std::uint32_t*>(bits()); }

    // The texts drawn into the bitmap through memory DCs, while it is known to hold only them
    // over one fill (TextImage.h).
    TextImage drawnText;

private:
    std::vector<BYTE> m_bits;
};

} // namespace gdi
