/*
 * Makes the bitmaps that programs draw into, of 1 or 32 bits per pixel. Both public calls go
 * through makeDevice(), which checks the size, sets the layout and has allocate() get zeroed
 * pixels; CreateBitmap may then copy the caller's pixels over them.
 */
#include "platform/gdi/internal/Bitmap.h"

#include "platform/gdi/internal/DeviceContext.h"

#include <cstring>
#include <new>

namespace gdi {

std::unique_ptr<Bitmap> Bitmap::makeDevice(int width, int height, int bitCount) {
    if (width <= 0 || height <= 0 || width > MAX_BITMAP_SIDE || height > MAX_BITMAP_SIDE)
        return nullptr;
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->width = width;
    bitmap->height = height;
    bitmap->format.bitCount = bitCount == 1 ? 1 : 32;
    // Monochrome rows are padded to 16 bits: 17 pixels take 4 bytes.
    bitmap->stride = bitmap->format.bitCount == 1 ? ((width + 15) / 16) * 2 : width * 4;
    if (!bitmap->allocate())
        return nullptr;
    return bitmap;
}

bool Bitmap::allocate() {
    try {
        // Multiplied as size_t: the largest bitmap, 131072 bytes by 32768 rows, is 4 GiB and would
        // overflow an int.
        m_bits.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

} // namespace gdi

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    gdi::DeviceContext* context = gdi::DeviceContext::from(dc);
    if (!context)
        return nullptr;
    // A memory DC still holding its 1 x 1 monochrome default makes monochrome bitmaps.
    const int bitCount = context->targetBitCount() == 1 ? 1 : 32;
    return gdi::addObject<HBITMAP>(gdi::Bitmap::makeDevice(width, height, bitCount));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) {
    if (planes != 1 || (bitCount != 1 && bitCount != 32))
        return nullptr;
    auto bitmap = gdi::Bitmap::makeDevice(width, height, static_cast<int>(bitCount));
    if (!bitmap)
        return nullptr;
    // The caller's buffer must hold byteSize() bytes, its rows padded as makeDevice() pads them.
    if (bits)
        std::memcpy(bitmap->bits(), bits, bitmap->byteSize());
    return gdi::addObject<HBITMAP>(std::move(bitmap));
}
