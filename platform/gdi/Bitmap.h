// Bitmaps: BITMAP and the calls that make device-dependent bitmaps (32 bits per pixel,
// 0x00RRGGBB, top row first). The object itself is gdi::Bitmap (internal/Bitmap.h).
#pragma once

#include "platform/kernel/Types.h"

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

// The largest width and height of any bitmap this system makes (compatible bitmaps, DIB sections,
// the backings of windows); a bitmap asked for larger is refused.
inline constexpr LONG MAX_BITMAP_SIDE = 32768;

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits);
