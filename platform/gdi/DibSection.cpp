/*
 * Checks a caller's bitmap header, builds a Bitmap with the matching pixel format and puts it in
 * the object table. The checks run before the size is computed and the memory allocated, so the
 * arithmetic works on bounded values. The caller gets both a handle and a pointer to the same
 * pixel memory.
 */
#include "platform/gdi/DibSection.h"

#include "platform/gdi/internal/Bitmap.h"
#include "platform/gdi/internal/PixelFormat.h"

#include <cstdlib>

namespace {

constexpr std::uint64_t MaxBytes = std::uint64_t(512) << 20;

} // namespace

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD) {
    // Cleared first, so every failure below leaves the caller with a null pointer.
    if (bits)
        *bits = nullptr;
    if (!info || section || usage != DIB_RGB_COLORS)
        return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || !gdi::knownDepth(h.biBitCount))
        return nullptr;
    // The lower bound on the height also keeps the most negative LONG away from std::abs, which
    // cannot represent its result.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biWidth > MAX_BITMAP_SIDE ||
        h.biHeight > MAX_BITMAP_SIDE || h.biHeight < -MAX_BITMAP_SIDE)
        return nullptr;
    const bool bitfields = h.biCompression == BI_BITFIELDS;
    if (h.biCompression != BI_RGB && !(bitfields && (h.biBitCount == 16 || h.biBitCount == 32)))
        return nullptr;
    // Rounds the row up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, which take 4
    // words or 16 bytes.
    const std::uint64_t stride = ((std::uint64_t(h.biWidth) * h.biBitCount + 31) / 32) * 4;
    const std::uint64_t height = static_cast<std::uint64_t>(std::abs(h.biHeight));
    if (stride * height > MaxBytes)
        return nullptr;

    auto b = std::make_unique<gdi::Bitmap>();
    b->width = h.biWidth;
    b->height = static_cast<int>(height);
    b->stride = static_cast<int>(stride);
    b->isDib = true;
    b->bottomUp = h.biHeight > 0;
    b->compression = h.biCompression;
    b->xPelsPerMeter = h.biXPelsPerMeter;
    b->yPelsPerMeter = h.biYPelsPerMeter;
    // The colour table, or the three masks, follow the header.
    const auto* after = reinterpret_cast<const BYTE*>(info) + h.biSize;
    b->format = gdi::PixelFormat::standard(h.biBitCount);
    if (h.biBitCount <= 8) {
        const DWORD full = 1u << h.biBitCount;
        // A count of 0 or one too large means a full table. At 4 bits with biClrUsed 10, ten
        // entries are copied and the other six stay black.
        const DWORD used = h.biClrUsed == 0 || h.biClrUsed > full ? full : h.biClrUsed;
        const auto* q = reinterpret_cast<const RGBQUAD*>(after);
        b->format.colours.resize(full, {0, 0, 0, 0});
        for (DWORD i = 0; i < used; ++i)
            b->format.colours[i] = {q[i].rgbBlue, q[i].rgbGreen, q[i].rgbRed, 0};
    } else if (bitfields) {
        const auto* m = reinterpret_cast<const DWORD*>(after);
        if (m[0] == 0 || m[1] == 0 || m[2] == 0)
            return nullptr;
        b->format.redMask = m[0];
        b->format.greenMask = m[1];
        b->format.blueMask = m[2];
    }
    if (!b->allocate())
        return nullptr;
    // Must be read before the move below empties b.
    void* memory = b->bits();
    HBITMAP handle = gdi::addObject<HBITMAP>(std::move(b));
    if (handle && bits)
        *bits = memory;
    return handle;
}
