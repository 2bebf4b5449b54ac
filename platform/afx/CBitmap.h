// A bitmap wrapper: creation of device-compatible and plain bitmaps, and their dimensions.
#pragma once

#include "platform/afx/CGdiObject.h"
#include "platform/gdi/Bitmap.h"

class CDC;

class CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)
public:
    CBitmap() = default;
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
    static CBitmap* FromHandle(HBITMAP bitmap) { return fromHandleAs<CBitmap>(bitmap); }

    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) {
        return attachNew(::CreateBitmap(width, height, planes, bitCount, bits));
    }
    // The bitmap's BITMAP record; 0 when there is no bitmap.
    int GetBitmap(BITMAP* info) const { return GetObject(static_cast<int>(sizeof(BITMAP)), info); }
};
