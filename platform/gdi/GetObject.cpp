// GetObjectA: the description of each kind of GDI object, as far as its buffer allows.
#include "platform/gdi/DibSection.h"
#include "platform/gdi/internal/Bitmap.h"
#include "platform/gdi/internal/Brush.h"
#include "platform/gdi/internal/Font.h"
#include "platform/gdi/internal/Palette.h"
#include "platform/gdi/internal/Pen.h"

#include <cstring>

namespace {

// Copies the whole record or nothing: a short buffer gets 0 and stays untouched, and a null buffer
// asks for the size, whatever `size` says.
template <class T> int copyOut(const T& value, int size, LPVOID buffer) {
    if (!buffer)
        return static_cast<int>(sizeof(T));
    if (size < static_cast<int>(sizeof(T)))
        return 0;
    std::memcpy(buffer, &value, sizeof(T));
    return static_cast<int>(sizeof(T));
}

// Only a DIB exposes its pixel address; for a device bitmap the last field is null.
BITMAP describe(gdi::Bitmap& b) {
    return {0,
            b.width,
            b.height,
            b.stride,
            1,
            static_cast<WORD>(b.format.bitCount),
            b.isDib ? static_cast<LPVOID>(b.bits()) : nullptr};
}

// A null buffer on a DIB section skips the short-buffer case and reaches the last copyOut, so the
// answer is sizeof(DIBSECTION), not sizeof(BITMAP). A buffer too small even for a BITMAP yields 0.
int bitmapInfo(gdi::Bitmap& b, int size, LPVOID buffer) {
    if (!b.isDib)
        return copyOut(describe(b), size, buffer);
    // A DIB section tells all of itself when asked with room for it, else its BITMAP part.
    if (buffer && size < static_cast<int>(sizeof(DIBSECTION)))
        return copyOut(describe(b), size, buffer);
    DIBSECTION ds{};
    ds.dsBm = describe(b);
    ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
    ds.dsBmih.biWidth = b.width;
    // The sign carries the row order: a 100-row bitmap gives 100 when stored bottom-up and -100
    // when top-down. The BITMAP part keeps the positive height either way.
    ds.dsBmih.biHeight = b.bottomUp ? b.height : -b.height;
    ds.dsBmih.biPlanes = 1;
    ds.dsBmih.biBitCount = static_cast<WORD>(b.format.bitCount);
    ds.dsBmih.biCompression = b.compression;
    ds.dsBmih.biSizeImage = static_cast<DWORD>(b.byteSize());
    ds.dsBmih.biXPelsPerMeter = b.xPelsPerMeter;
    ds.dsBmih.biYPelsPerMeter = b.yPelsPerMeter;
    ds.dsBmih.biClrUsed = static_cast<DWORD>(b.format.colours.size());
    // The masks stay zero from the initialiser unless the compression says that they apply.
    if (b.compression == BI_BITFIELDS) {
        ds.dsBitfields[0] = b.format.redMask;
        ds.dsBitfields[1] = b.format.greenMask;
        ds.dsBitfields[2] = b.format.blueMask;
    }
    return copyOut(ds, size, buffer);
}

} // namespace

int GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
    gdi::Object* o = gdi::ObjectTable::instance().find(object);
    // A negative size fails even when the buffer is null and only the length is wanted.
    if (!o || size < 0)
        return 0;
    if (auto* b = dynamic_cast<gdi::Bitmap*>(o))
        return bitmapInfo(*b, size, buffer);
    if (auto* f = dynamic_cast<gdi::Font*>(o))
        return copyOut(f->logical, size, buffer);
    // A hollow brush is told apart by its style alone; its colour is still reported.
    if (auto* br = dynamic_cast<gdi::Brush*>(o))
        return copyOut(LOGBRUSH{br->hollow ? BS_NULL : BS_SOLID, br->colour, 0}, size, buffer);
    if (auto* p = dynamic_cast<gdi::Pen*>(o))
        return copyOut(LOGPEN{static_cast<UINT>(p->style), {p->width, 0}, p->colour}, size, buffer);
    // A palette is described by one WORD holding its entry count, so two bytes are enough; the
    // colours come from GetPaletteEntries.
    if (auto* pal = dynamic_cast<gdi::Palette*>(o))
        return copyOut(static_cast<WORD>(pal->entries.size()), size, buffer);
    return 0;
}
