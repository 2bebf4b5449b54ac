// gdi::createTopDownBitmap: a 32-bit DIB section whose rows run from the top, the layer's own
// off-screen canvas for pictures it computes pixel by pixel (the colour dialog's gradients, the
// message box's icons). The caller writes the pixels through `bits` and deletes the bitmap.
#pragma once

#include "platform/gdi/DibSection.h"
#include "platform/kernel/Types.h"

namespace gdi {

// The bitmap, or null (then `bits` is not to be used); `dc` as CreateDIBSection takes it.
inline HBITMAP createTopDownBitmap(HDC dc, int width, int height, void** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    *bits = nullptr;
    return CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

} // namespace gdi
