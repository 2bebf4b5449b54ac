// Logical palettes. The displays here are true colour, so a palette only matters to programs
// that realise it: RealizePalette maps no entries (returns 0) and nothing needs repainting.
#pragma once

#include "platform/gdi/GdiObject.h"

#include <vector>

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
};

namespace gdi {

class Palette final : public Object {
public:
    static constexpr ObjectKind Kind = ObjectKind::Palette;
    Palette() : Object(Kind) {}
    std::vector<PALETTEENTRY> entries;
};

} // namespace gdi

HPALETTE CreatePalette(const LOGPALETTE* palette);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC dc);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
