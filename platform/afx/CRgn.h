// A region wrapper. The set operations keep the usual results (NULLREGION, SIMPLEREGION,
// COMPLEXREGION, or ERROR). A region handed to SetWindowRgn belongs to the window from then on:
// Detach it first, or the wrapper's later DeleteObject is refused as for any stale handle.
#pragma once

#include "platform/afx/CGdiObject.h"
#include "platform/gdi/RegionObject.h"

class CRgn : public CGdiObject {
    DECLARE_DYNAMIC(CRgn)
public:
    CRgn() = default;
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
    static CRgn* FromHandle(HRGN region) { return fromHandleAs<CRgn>(region); }

    BOOL CreateRectRgn(int left, int top, int right, int bottom) {
        return attachNew(::CreateRectRgn(left, top, right, bottom));
    }
    BOOL CreateRectRgnIndirect(LPCRECT rect) { return attachNew(::CreateRectRgnIndirect(rect)); }
    void SetRectRgn(int left, int top, int right, int bottom) {
        ::SetRectRgn(*this, left, top, right, bottom);
    }
    void SetRectRgn(LPCRECT r) { ::SetRectRgn(*this, r->left, r->top, r->right, r->bottom); }
    // This region becomes `a` combined with `b` by `mode` (RGN_AND, RGN_OR, ...).
    int CombineRgn(const CRgn* a, const CRgn* b, int mode) {
        return ::CombineRgn(*this, a ? HRGN(*a) : nullptr, b ? HRGN(*b) : nullptr, mode);
    }
    int CopyRgn(const CRgn* source) {
        return ::CombineRgn(*this, source ? HRGN(*source) : nullptr, nullptr, RGN_COPY);
    }
    int OffsetRgn(int dx, int dy) { return ::OffsetRgn(*this, dx, dy); }
    int OffsetRgn(POINT p) { return ::OffsetRgn(*this, p.x, p.y); }
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
    BOOL PtInRegion(POINT p) const { return ::PtInRegion(*this, p.x, p.y); }
    BOOL EqualRgn(const CRgn* other) const { return other ? ::EqualRgn(*this, *other) : FALSE; }
    int GetRgnBox(LPRECT box) const { return ::GetRgnBox(*this, box); }
};
