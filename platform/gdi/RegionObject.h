// Regions: the calls the window shapes of both programs are built with, their constants and
// RGNDATA. The object behind a handle is gdi::RegionObject (internal/RegionObject.h).
#pragma once

#include "platform/kernel/Types.h"
// SetRectRgn and CombineRgn below are inline, for the scan that calls them once per run: they
// need the region object, so this public header includes its internal one.
#include "platform/gdi/internal/RegionObject.h"

#include <algorithm>

inline constexpr int ERROR = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;
inline constexpr int RGN_ERROR = ERROR;

inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
inline constexpr int RGN_DIFF = 4;
inline constexpr int RGN_COPY = 5;

inline constexpr DWORD RDH_RECTANGLES = 1;

struct RGNDATAHEADER {
    DWORD dwSize;
    DWORD iType;
    DWORD nCount;
    DWORD nRgnSize;
    RECT rcBound;
};

struct RGNDATA {
    RGNDATAHEADER rdh;
    char Buffer[1];
};
using LPRGNDATA = RGNDATA*;

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);

namespace gdi {
// CombineRgn in every mode and case (RegionObject.cpp).
int combineRegions(HRGN destination, HRGN source1, HRGN source2, int mode);
} // namespace gdi

// The scan's fast path. A scan that builds a shape from runs makes two calls per run,
// SetRectRgn(run, ...) and CombineRgn(all, all, run, RGN_OR), so both are inline: the first
// always (a lookup and four stores), the second for its common case, one more box right of a
// gap in the open row (Region::appendToOpenRow()). Every other case of CombineRgn goes to
// gdi::combineRegions(). Out of line, the two calls cost a 1920 x 1080 checkerboard scan half
// as much time again.
inline BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
    gdi::RegionObject* object = gdi::RegionObject::from(region);
    if (!object)
        return FALSE;
    object->region.setRect(std::min(left, right), std::min(top, bottom), std::max(left, right),
                           std::max(top, bottom));
    return TRUE;
}

inline int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode) {
    if (mode == RGN_OR && destination == source1 && source1 != source2) {
        gdi::RegionObject* out = gdi::RegionObject::from(destination);
        gdi::RegionObject* run = gdi::RegionObject::from(source2);
        if (out && run && out->region.appendToOpenRow(run->region))
            return COMPLEXREGION;
    }
    return gdi::combineRegions(destination, source1, source2, mode);
}
int OffsetRgn(HRGN region, int dx, int dy);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL EqualRgn(HRGN a, HRGN b);
int GetRgnBox(HRGN region, LPRECT box);
// Writes the header and the rectangles when `size` suffices; returns the size needed (0 on error).
DWORD GetRegionData(HRGN region, DWORD size, LPRGNDATA data);
