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
// A scan that builds a shape from runs calls these two once per run, SetRectRgn on one
// rectangle region and CombineRgn uniting it into the growing one: their common case is inline.
inline BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
    gdi::RegionObject* object = gdi::RegionObject::from(region);
    if (!object)
        return FALSE;
    object->region.setRect(std::min(left, right), std::min(top, bottom), std::max(left, right),
                           std::max(top, bottom));
    return TRUE;
}

inline int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode) {
    // A one-box region to the right of the destination's last box, united into it.
    if (mode == RGN_OR && destination == source1 && source1 != source2) {
        gdi::RegionObject* out = gdi::RegionObject::from(destination);
        gdi::RegionObject* box = gdi::RegionObject::from(source2);
        if (out && box && box->region.size() == 1 &&
            out->region.appendInPlace(box->region.boxes()[0]))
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
