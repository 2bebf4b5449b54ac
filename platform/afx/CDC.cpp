/*
 * Ties device context handles to wrapper objects through one handle map. Attach enters a wrapper
 * as the permanent one for its handle, Detach takes it out, and FromHandle looks a handle up. The
 * destructor deletes the DC still attached, so code that attaches a DC it does not own must call
 * Detach first.
 */
#include "platform/afx/CDC.h"

IMPLEMENT_DYNAMIC(CDC, CObject)

afx::HandleMap<HDC, CDC>& CDC::handleMap() {
    // Never destroyed: wrappers with static storage may still use it while the process exits.
    static auto* map =
        new afx::HandleMap<HDC, CDC>([](CDC& dc, HDC h) { dc.m_hDC = dc.m_hAttribDC = h; });
    return *map;
}

CDC::~CDC() {
    DeleteDC();
}

BOOL CDC::Attach(HDC dc) {
    if (!dc || m_hDC)
        return FALSE;
    m_hDC = m_hAttribDC = dc;
    handleMap().setPermanent(dc, this);
    return TRUE;
}

HDC CDC::Detach() {
    HDC dc = m_hDC;
    if (dc)
        handleMap().removePermanent(dc, this);
    m_hDC = m_hAttribDC = nullptr;
    return dc;
}

CDC* CDC::FromHandle(HDC dc) {
    return handleMap().fromHandle<CDC>(dc);
}

void CDC::DeleteTempMap() {
    handleMap().deleteTemporaries();
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
    // Tested before the DC is made: Attach would refuse a second handle, and the new DC would
    // leak.
    if (m_hDC)
        return FALSE;
    return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr));
}

BOOL CDC::DeleteDC() {
    // Detaching first clears the map entry before the handle dies, so a later DC with the same
    // handle value cannot find this wrapper.
    HDC dc = Detach();
    return dc ? ::DeleteDC(dc) : FALSE;
}

namespace {

template <class Wrapper, class Handle> Wrapper* previousAs(HGDIOBJ previous) {
    return Wrapper::FromHandle(static_cast<Handle>(previous));
}

} // namespace

CPen* CDC::SelectObject(CPen* pen) {
    return previousAs<CPen, HPEN>(::SelectObject(m_hDC, pen ? pen->m_hObject : nullptr));
}
CBrush* CDC::SelectObject(CBrush* brush) {
    return previousAs<CBrush, HBRUSH>(::SelectObject(m_hDC, brush ? brush->m_hObject : nullptr));
}
CFont* CDC::SelectObject(CFont* font) {
    return previousAs<CFont, HFONT>(::SelectObject(m_hDC, font ? font->m_hObject : nullptr));
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    return previousAs<CBitmap, HBITMAP>(
        ::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr));
}
CGdiObject* CDC::SelectObject(CGdiObject* object) {
    return CGdiObject::FromHandle(::SelectObject(m_hDC, object ? object->m_hObject : nullptr));
}
CGdiObject* CDC::SelectStockObject(int index) {
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}

// An opaque ExtTextOutA with no text fills the rectangle with the background colour, so no brush
// is needed. The DC keeps that colour as its background afterwards.
void CDC::FillSolidRect(LPCRECT rect, COLORREF colour) {
    ::SetBkColor(m_hDC, colour);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF colour) {
    // Right and bottom lie outside the fill: x 10 with width 5 covers columns 10 to 14.
    const RECT r{x, y, x + width, y + height};
    FillSolidRect(&r, colour);
}

CSize CDC::GetTextExtent(LPCSTR text, int length) const {
    SIZE size{0, 0};
    if (!::GetTextExtentPoint32A(m_hDC, text, length, &size))
        return CSize(0, 0);
    return CSize(size);
}
