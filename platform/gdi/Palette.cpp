/*
 * Creates logical palettes, selects them into device contexts and reads their entries back. Each
 * palette keeps its own copy of the caller's colours, and later calls reach it by handle through
 * the object table. Realizing changes nothing and only checks the device context.
 */
#include "platform/gdi/internal/Palette.h"

#include "platform/gdi/internal/Brush.h"
#include "platform/gdi/internal/DeviceContext.h"

#include <algorithm>

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    if (!palette || palette->palVersion != 0x300 || palette->palNumEntries == 0)
        return nullptr;
    auto p = std::make_unique<gdi::Palette>();
    // The array is declared with one element but runs on past the structure, so the caller's
    // memory must really hold palNumEntries entries.
    p->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return gdi::addObject<HPALETTE>(std::move(p));
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
    gdi::DeviceContext* context = gdi::DeviceContext::from(dc);
    if (!context || !gdi::ObjectTable::instance().find<gdi::Palette>(palette))
        return nullptr;
    HGDIOBJ previous = context->select(palette);
    // With no earlier palette to report, the stock one is returned, so null is left to mean
    // failure.
    return static_cast<HPALETTE>(previous ? previous : GetStockObject(DEFAULT_PALETTE));
}

UINT RealizePalette(HDC dc) {
    // True colour: every entry shows as it is, none has to be mapped into a system palette.
    return gdi::DeviceContext::from(dc) ? 0 : GDI_ERROR;
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
    auto* p = gdi::ObjectTable::instance().find<gdi::Palette>(palette);
    if (!p)
        return 0;
    const auto size = static_cast<UINT>(p->entries.size());
    if (!entries)
        return size;
    if (start >= size)
        return 0;
    // Because start < size here, the subtraction cannot wrap: with 256 entries, start 250 and
    // count 10 copy 6.
    const UINT n = std::min(count, size - start);
    std::copy_n(p->entries.begin() + start, n, entries);
    return n;
}
